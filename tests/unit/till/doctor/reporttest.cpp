// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

// What is printed, and that looking leaves everything as it was.

#include "host/services/dbqueuebroker.h"
#include "tests/support/program.h"
#include "tests/unit/host/queue/queued.h"
#include "tests/unit/till/doctor/row.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using tests::Scene;

namespace {

constexpr int wide = 1000; ///< so that no sentence goes on below itself

/// Every file of a till's folder: name, rights, time of the last change and content.
QStringList snapshot(const Scene& scene)
{
    QStringList files;
    QDirIterator entries(scene.folder.file(QString()), QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        QFile file(entries.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QFileInfo information(file);
        files.append(
            u"%1 %2 %3 %4"_s.arg(information.fileName())
                .arg(int(information.permissions()))
                .arg(information.lastModified().toMSecsSinceEpoch())
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex())));
    }
    files.sort();
    return files;
}

void queueOne(const QSharedPointer<poshost::Database>& database)
{
    DBQueueBroker(database).addToQueue(u"orva"_s, queuedMessage(u"<RawCheck/>"_s), {});
}

void copy(const Scene& from, const Scene& to)
{
    for (const QString& end : {u""_s, u"-wal"_s, u"-shm"_s}) {
        QFile::remove(to.databaseFile + end);
        ASSERT_TRUE(QFile::copy(from.databaseFile + end, to.databaseFile + end)) << qPrintable(end);
    }
}

QString waiting(const till::doctor::Report& report)
{
    for (const auto& row : report.rows()) {
        if (row.id == "queue.oldest"_L1) {
            return row.finding.text.section(u' ', 0, 1);
        }
    }
    return {};
}

RunResult run(const Scene& scene, const QStringList& arguments)
{
    scene.write();
    return runProgram(QStringLiteral(ORVA_TILL), arguments, scene.folder.file(QString()));
}

} // namespace

TEST(Doctor, changesNothing)
{
    Scene scene;
    queueOne(QSharedPointer<poshost::Database>::create(scene.databaseFile));
    scene.write();
    scene.writtenByHand = true;
    const QStringList before = snapshot(scene);
    const QString books = scene.books();
    EXPECT_EQ(waiting(scene.examine()), u"waiting: 1,"_s);
    EXPECT_EQ(snapshot(scene).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    EXPECT_EQ(scene.books(), books) << "something was booked";
}

TEST(Doctor, changesNothingBesideATillAtWork)
{
    Scene scene;
    simulator::Fault refusal;
    refusal.kind = simulator::FaultKind::Status;
    refusal.status = 424;
    scene.strike(refusal, u"paymenttry"_s);
    scene.write();
    const QString sale = scene.folder.file(u"sale.toml"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVA_EXAMPLES "/sale.toml"), sale));
    Program till(QStringLiteral(ORVA_TILL), {u"work"_s}, scene.folder.file(QString()));
    for (const QString& line : {u"open sale.toml"_s, u"request"_s, u"close"_s}) {
        EXPECT_TRUE(till.command(line).endsWith(u"ok\n"_s)) << till.output().toStdString();
    }
    // from then on nothing is sent or written by itself
    EXPECT_TRUE(till.command(u"wait 10"_s).contains(u"1 parked"_s)) << till.output().toStdString();
    EXPECT_TRUE(QFile::exists(scene.databaseFile + u"-wal"_s));
    scene.writtenByHand = true;
    const QStringList before = snapshot(scene);
    const QString output = run(scene, {u"doctor"_s}).output;
    EXPECT_TRUE(output.contains(u"waiting for somebody to decide: 1 ("_s)) << output.toStdString();
    EXPECT_EQ(snapshot(scene).join(u'\n').toStdString(), before.join(u'\n').toStdString());
}

TEST(Doctor, changesNothingAfterATillThatWasKilled)
{
    Scene scene;
    {
        const Scene atWork;
        const auto database = QSharedPointer<poshost::Database>::create(atWork.databaseFile);
        queueOne(database);
        copy(atWork, scene);
    }
    scene.write();
    scene.writtenByHand = true;
    const QStringList before = snapshot(scene);
    EXPECT_EQ(waiting(scene.examine()), u"waiting: 1,"_s) << "the log was not read";
    EXPECT_EQ(snapshot(scene).join(u'\n').toStdString(), before.join(u'\n').toStdString());
}

TEST(Doctor, tellsThatALogWithoutItsIndexIsNotRead)
{
    Scene scene;
    {
        const Scene atWork;
        const auto database = QSharedPointer<poshost::Database>::create(atWork.databaseFile);
        queueOne(database);
        copy(atWork, scene);
    }
    QFile::remove(scene.databaseFile + u"-shm"_s);
    EXPECT_EQ(Scene::marksOf(scene.examine()).value(u"database.integrity"_s), u"fails"_s);
}

TEST(Doctor, exitsWithOneWhenSomethingFails)
{
    Scene scene;
    RunResult result = run(scene, {u"doctor"_s});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(u" 0 failed, "_s)) << result.output.toStdString();
    scene.set(u"Orva.timeout"_s, u"31"_s);
    EXPECT_EQ(run(scene, {u"doctor"_s}).exitCode, 0) << "a warning is no failure";
    scene.setAddress(scene.address(QString()));
    result = run(scene, {u"doctor"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.contains(u"    serverUrl = \"%1\"\n"_s.arg(scene.address())))
        << result.output.toStdString();
    EXPECT_EQ(run(scene, {u"doctor"_s, u"--bogus"_s}).exitCode, 2);
    EXPECT_TRUE(run(scene, {u"doctor"_s, u"--help"_s}).output.contains(u"Exit codes: 0 "_s));
}

TEST(Doctor, hasMoreThanTwentyChecks)
{
    Scene scene;
    const RunResult result = run(scene, {u"doctor"_s, u"--json"_s});
    const QJsonObject report = QJsonDocument::fromJson(result.output.toUtf8()).object();
    const QJsonArray checks = report.value(u"checks"_s).toArray();
    EXPECT_GE(checks.size(), 20);
    QStringList ids;
    for (const auto& check : checks) {
        ids.append(check.toObject().value(u"id"_s).toString());
    }
    EXPECT_EQ(ids.removeDuplicates(), 0);
    EXPECT_EQ(report.value(u"failed"_s).toInt(-1), 0);
}

TEST(Doctor, readsWhatTheCommandLineNames)
{
    Scene scene;
    const QString plugin = QStringLiteral(ORVA_PLUGIN_FILE);
    scene.set(u"till.plugin"_s, QString());
    scene.set(u"till.database"_s, QString());
    const RunResult result = run(scene, {u"doctor"_s, u"--plugin"_s, plugin, u"--database"_s,
                                         scene.databaseFile, u"--card"_s, scene.subject.card});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(u"the plug-in understands the answer"_s));
}

TEST(Doctor, neverShowsASecret)
{
    Scene scene;
    scene.set(u"Orva.password"_s, u"\"canary\""_s);
    scene.set(u"Orva.apikey"_s, u"\"canary\""_s);
    scene.set(u"http.proxy"_s, u"\"http://till:canary@127.0.0.1:1\""_s);
    for (const QString& address :
         {u"http://till:canary@127.0.0.1:8710/?key=canary"_s, u"ftp://canary@127.0.0.1/"_s,
          u"http://till:can/ary@canary@127.0.0.1/#canary"_s, u"canary@127.0.0.1"_s,
          u"http://127.0.0.1:8710/x?canary"_s}) {
        scene.setAddress(address);
        for (const QStringList& arguments :
             {QStringList{u"doctor"_s}, {u"doctor"_s, u"--json"_s}}) {
            const QString output = run(scene, arguments).output;
            EXPECT_TRUE(output.contains(u"address"_s)) << output.toStdString();
            EXPECT_FALSE(output.contains(u"canary"_s)) << output.toStdString();
            EXPECT_FALSE(output.contains(u"can/ary"_s)) << output.toStdString();
        }
    }
}

TEST(Doctor, showsNoSecretOfALineThatCannotBeRead)
{
    for (const QByteArray line :
         {"password = canary", "password = \"canary", "password = 'canary",
          "password = can ary canary", "password = \"a\" canary", "apikey = tcanary", "canary",
          "pasword = canary", "proxy = http://till:canary@host", "password = { file = canary",
          "\"canary\" = ", "password = \"\\canary\"", "password = \"\"\"\ncanary",
          "password = 1canary", "password = canary = canary"}) {
        Scene scene;
        scene.writtenByHand = true;
        scene.folder.write(u"orva.toml"_s,
                           "[http]\ncaFile = \"\"\n[Orva]\nuser = \"till\"\n" + line + "\n");
        scene.subject.installed = QStringLiteral(ORVA_PLUGIN_FILE);
        const till::doctor::Report report = scene.examine();
        EXPECT_EQ(Scene::marksOf(report).value(u"config.file"_s), u"fails"_s) << line.constData();
        EXPECT_FALSE(report.json().contains(u"canary"_s)) << report.json().toStdString();
    }
}

TEST(Doctor, showsReasonPlaceAndLineOfABrokenFile)
{
    Scene scene;
    scene.writtenByHand = true;
    scene.folder.write(u"orva.toml"_s, "[Orva]\n\n  user = till\n");
    scene.subject.installed = QStringLiteral(ORVA_PLUGIN_FILE);
    const till::doctor::Report report = scene.examine();
    for (const auto& row : report.rows()) {
        if (row.id == "config.file"_L1) {
            const QString text = row.finding.text;
            // where exactly and in which words is the parser's business
            EXPECT_TRUE(text.startsWith(scene.configFile + u", line 3, column 1"_s))
                << text.toStdString();
            EXPECT_TRUE(text.contains(u": Error while parsing "_s)) << text.toStdString();
            EXPECT_TRUE(text.endsWith(u"; the line: user = till"_s)) << text.toStdString();
            EXPECT_EQ(row.finding.mend.text.toStdString(), "  user = \"till\"");
        }
    }
}

TEST(Doctor, tellsAllSecretsThatOthersMayReadAtOnce)
{
    Scene scene;
    for (const QString& name : {u"password"_s, u"apikey"_s}) {
        QFile::setPermissions(scene.folder.write(name, "12a\n"),
                              QFile::ReadOwner | QFile::ReadOther);
        scene.set(u"Orva."_s + name, u"{ file = \"%1\" }"_s.arg(name));
    }
    const QString text = scene.examine().text(wide);
    const QString told =
        text.section(u"others may read what is secret: "_s, 1).section(u'\n', 0, 0);
    EXPECT_EQ(told.toStdString(),
              (scene.folder.file(u"apikey"_s) + u", "_s + scene.folder.file(u"password"_s))
                  .toStdString());
}

TEST(Doctor, saysNothingQuietlyUnlessSomethingFails)
{
    Scene scene;
    scene.set(u"Orva.timeout"_s, u"31"_s); // a warning
    RunResult result = run(scene, {u"doctor"_s, u"--quiet"_s});
    EXPECT_EQ(result.output.toStdString(), "");
    EXPECT_EQ(result.exitCode, 0);
    scene.setAddress(scene.address(QString()));
    result = run(scene, {u"doctor"_s, u"--quiet"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output.count(u"fails"_s), 1) << result.output.toStdString();
    EXPECT_FALSE(result.output.contains(u"ok  "_s) || result.output.contains(u"warning"_s))
        << result.output.toStdString();
    EXPECT_TRUE(result.output.startsWith(u"fails  Server address, its end  "_s))
        << result.output.toStdString();
}

TEST(Doctor, namesTheCommandThatStartsTheMachinesService)
{
    Scene scene;
    scene.setService(false);
    scene.subject.serviceStart = u"systemctl start orva-delivery"_s;
    EXPECT_TRUE(scene.examine().text().contains(u"-> systemctl start orva-delivery\n"_s));
}
