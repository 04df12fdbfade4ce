// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

// A till is set up by answering questions; what was there stays.

#include "host/config/keysheet.h"
#include "host/services/config.h"
#include "tests/support/portreserve.h"
#include "tests/support/shop.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int wouldOverwrite = 6;

class InitTest : public Shop
{
protected:
    void SetUp() override
    {
        Shop::SetUp();
        ASSERT_TRUE(QFile::remove(path(u"orva.toml"_s)));
        poshost::keysheet::registerPlugin(QStringLiteral(ORVA_PLUGIN));
    }
    void TearDown() override { poshost::keysheet::registerPlugin({}); }

    /// A line for each question.
    QString answers(const QString& password = u"secret"_s, const QString& server = {}) const
    {
        return QStringList{server.isEmpty() ? address : server,
                           u"1042"_s,
                           u"3"_s,
                           u"till"_s,
                           password,
                           u"demo"_s}
                   .join(u'\n') +
               u'\n';
    }

    RunResult init(const QString& lines, const QStringList& more = {}) const
    {
        writeFile(u"answers"_s, lines);
        return till(QStringList{u"--plugin"_s, QStringLiteral(ORVA_PLUGIN), u"--config"_s,
                                path(u"orva.toml"_s), u"init"_s, u"--answers"_s, u"answers"_s} +
                    more);
    }

    QStringList settingsFiles() const
    {
        return QDir(folder()).entryList({u"orva.toml"_s, u"password"_s, u"apikey"_s}, QDir::Files,
                                        QDir::Name);
    }

    mode_t rightsOf(const QString& name) const
    {
        struct stat information
        {};
        EXPECT_EQ(::stat(QFile::encodeName(path(name)).constData(), &information), 0);
        return information.st_mode & 07777;
    }
};

const QStringList allThree{QStringLiteral("apikey"), QStringLiteral("orva.toml"),
                           QStringLiteral("password")};

} // namespace

TEST_F(InitTest, WhatItWritesSells)
{
    const RunResult made = init(answers());

    EXPECT_EQ(made.exitCode, 0) << qPrintable(made.output);
    EXPECT_EQ(settingsFiles(), allThree);
    for (const QString& file : allThree) {
        EXPECT_EQ(rightsOf(file), 0600u) << qPrintable(file);
    }
    EXPECT_FALSE(readFile(u"orva.toml"_s).contains(u"secret"_s));
    EXPECT_EQ(readFile(u"password"_s), u"secret\n"_s);
    const RunResult sold = till({u"sell"_s, u"sale.toml"_s, u"--wait"_s, u"30"_s});
    EXPECT_EQ(sold.exitCode, 0) << qPrintable(sold.output);
    EXPECT_EQ(tillBooks(), serverBooks());
}

TEST_F(InitTest, TheAddressNeedsNoSlashAndAnswersMayComeByTheStandardInput)
{
    Program program(QStringLiteral(ORVA_TILL),
                    {u"--plugin"_s, QStringLiteral(ORVA_PLUGIN), u"--config"_s,
                     path(u"orva.toml"_s), u"init"_s},
                    folder());
    program.send(answers(u"secret"_s, address.chopped(1)).chopped(1));
    EXPECT_EQ(program.waitForEnd(), 0) << qPrintable(program.output());
    Config config;
    config.load(path(u"orva.toml"_s));
    EXPECT_EQ(config.getString(u"Orva:serverUrl"_s, {}), address);
    EXPECT_EQ(config.getString(u"Orva:password"_s, {}), u"secret"_s);
    EXPECT_EQ(config.getString(u"till:database"_s, {}), path(u"till.sqlite"_s));
}

TEST_F(InitTest, AnswersThatDoNotWorkWriteNothing)
{
    const PortReserve reserve;
    const QString nobody = u"http://127.0.0.1:%1/"_s.arg(reserve.port());
    struct Row
    {
        QString answers;
        int exitCode;
        QString said;
    };
    const QList<Row> rows{
        {answers(u"another"_s), 1, u"HTTP 401"_s},
        {answers(u"secret"_s, nobody), 1, u"cannot be reached"_s},
        {answers(u"secret"_s, u"ftp://127.0.0.1/"_s), 1, u"cannot be used"_s},
        {answers(u"secret"_s, u"http://till:secret@127.0.0.1/"_s), 1, u"cannot be used"_s},
        {answers(u"secret"_s, address + u"elsewhere/"_s), 1, u"HTTP 404"_s},
        {answers().section(u'\n', 0, 4) + u'\n', 2, u"\"Key\" is missing"_s},
        {answers(QString()), 2, u"\"Password\" is missing"_s},
        {QString(), 2, u"\"Address of the loyalty server\" is missing"_s},
    };
    for (const Row& row : rows) {
        const RunResult result = init(row.answers);
        EXPECT_EQ(result.exitCode, row.exitCode) << qPrintable(result.output);
        EXPECT_TRUE(result.output.contains(row.said)) << qPrintable(result.output);
        EXPECT_FALSE(result.output.contains(u"another"_s)) << qPrintable(result.output);
        EXPECT_EQ(settingsFiles(), QStringList()) << qPrintable(result.output);
    }
}

TEST_F(InitTest, OfflineNothingIsTried)
{
    stopServer();
    const RunResult made = init(answers(u"another"_s), {u"--offline"_s});
    EXPECT_EQ(made.exitCode, 0) << qPrintable(made.output);
    EXPECT_EQ(settingsFiles(), allThree);
}

TEST_F(InitTest, WhatIsThereIsNeverWrittenOver)
{
    ASSERT_EQ(init(answers()).exitCode, 0);
    const auto contents = [this] {
        return QStringList{readFile(u"orva.toml"_s), readFile(u"password"_s),
                           readFile(u"apikey"_s)};
    };
    const QStringList before = contents();

    const RunResult same = init(answers());
    EXPECT_EQ(same.exitCode, 0) << qPrintable(same.output);
    EXPECT_TRUE(same.output.contains(u"nothing was written"_s)) << qPrintable(same.output);

    const RunResult other =
        init(answers(u"another"_s).replace(u"\n3\n"_s, u"\n4\n"_s), {u"--offline"_s});
    EXPECT_EQ(other.exitCode, wouldOverwrite) << qPrintable(other.output);
    EXPECT_TRUE(other.output.contains(u"- [Orva] pos = 3\n+ [Orva] pos = 4\n"_s))
        << qPrintable(other.output);
    EXPECT_TRUE(other.output.contains(u"- [Orva] password = ***\n+ [Orva] password = ***\n"_s))
        << qPrintable(other.output);
    EXPECT_FALSE(other.output.contains(u"serverUrl"_s)) << qPrintable(other.output);
    EXPECT_FALSE(other.output.contains(u"another"_s)) << qPrintable(other.output);
    EXPECT_EQ(contents(), before);
}

TEST_F(InitTest, ASecretOfSomebodyElseIsNotWrittenOverEither)
{
    writeFile(u"password"_s, u"not yours\n"_s);
    const RunResult result = init(answers());
    EXPECT_EQ(result.exitCode, wouldOverwrite) << qPrintable(result.output);
    EXPECT_FALSE(result.output.contains(u"not yours"_s)) << qPrintable(result.output);
    EXPECT_EQ(settingsFiles(), QStringList{u"password"_s});
    EXPECT_EQ(readFile(u"password"_s), u"not yours\n"_s);
}

TEST_F(InitTest, InASharedFolderTheGroupMayRead)
{
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 02750), 0);
    ASSERT_EQ(init(answers()).exitCode, 0);
    for (const QString& file : allThree) {
        EXPECT_EQ(rightsOf(file), 0640u) << qPrintable(file);
    }
    EXPECT_EQ(till({u"checks"_s, u"--quiet"_s}).output.count(u'\n'), 1) << "nothing to warn of";
}

TEST_F(InitTest, ThoseForTryingAreThoseOfTheExample)
{
    const RunResult made = till(
        {u"--plugin"_s, QStringLiteral(ORVA_PLUGIN), u"init"_s, u"--defaults"_s, u"simulator"_s});
    EXPECT_EQ(made.exitCode, 0) << qPrintable(made.output);
    Config written;
    written.load(path(u"orva.toml"_s));
    Config example;
    example.load(QStringLiteral(ORVA_EXAMPLES "/orva.toml"));
    for (const QString& key :
         {u"Orva:serverUrl"_s, u"Orva:merchantId"_s, u"Orva:pos"_s, u"Orva:user"_s,
          u"Orva:password"_s, u"Orva:apikey"_s, u"till:name"_s}) {
        EXPECT_NE(example.getString(key, {}), QString()) << qPrintable(key);
        EXPECT_EQ(written.getString(key, {}), example.getString(key, {})) << qPrintable(key);
    }
}

TEST_F(InitTest, APersonsSecretsAreNotShownWhileTheyAreTyped)
{
    // "script" gives the program a terminal
    Program program(u"script"_s,
                    {u"-qec"_s,
                     u"%1 --plugin %2 --config %3 init"_s.arg(QStringLiteral(ORVA_TILL),
                                                              QStringLiteral(ORVA_PLUGIN),
                                                              path(u"orva.toml"_s)),
                     u"/dev/null"_s},
                    folder());
    const auto answer = [&](const QString& question, const QString& text) {
        EXPECT_TRUE(program.waitForPrompt(question + u": "_s)) << qPrintable(program.output());
        program.send(text);
    };
    answer(u"Address of the loyalty server"_s, address);
    answer(u"Code of the shop"_s, u"1042"_s);
    answer(u"Code of the cash desk"_s, u"3"_s);
    answer(u"User"_s, u"till"_s);
    answer(u"Password"_s, u"mistyped"_s);
    answer(u"Key"_s, u"demo"_s);
    answer(u"User"_s, u"till"_s); // a person is asked again
    answer(u"Password"_s, u"secret"_s);
    answer(u"Key"_s, u"demo"_s);
    EXPECT_EQ(program.waitForEnd(), 0) << qPrintable(program.output());
    EXPECT_TRUE(program.output().contains(address)) << "what is no secret is";
    for (const QString& secret : {u"mistyped"_s, u"secret"_s, u"demo"_s}) {
        EXPECT_FALSE(program.output().contains(secret)) << qPrintable(program.output());
    }
    EXPECT_EQ(readFile(u"password"_s), u"secret\n"_s);
}
