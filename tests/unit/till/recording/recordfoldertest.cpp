// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

// The bounds of the folder of records, and records that are damaged.

#include "till/recording/recordfolder.h"

#include "tests/support/pluginkeys.h"
#include "till/failure.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using till::Record;
using till::RecordFolder;

namespace {

class RecordFolderTest : public ::testing::Test
{
protected:
    QString path() const { return scene.filePath(u"records"_s); }
    RecordFolder::Bounds bounds(qint64 bytes, int days = 30) const { return {bytes, days}; }
    /// A record of about so many bytes.
    static void write(RecordFolder& folder, qsizetype bytes)
    {
        folder.begin({{u"format"_s, u"orva-till recording"_s}, {u"version"_s, 1}});
        folder.add({{u"call"_s, u"request"_s}, {u"padding"_s, QString(bytes, u'x')}});
    }
    qint64 bytesIn(const RecordFolder& folder) const
    {
        qint64 sum = 0;
        const auto files = folder.files();
        for (const auto& file : files) {
            sum += file.bytes;
        }
        return sum;
    }
    QList<int> numbers(const RecordFolder& folder) const
    {
        QList<int> all;
        const auto files = folder.files();
        for (const auto& file : files) {
            all.append(file.number);
        }
        return all;
    }

    QTemporaryDir scene{QDir::tempPath() + u"/RecordFolderTest-XXXXXX"_s};
};

} // namespace

TEST_F(RecordFolderTest, theOldestRecordsMakeRoomForNewOnes)
{
    RecordFolder folder(path(), bounds(10'000));
    for (int i = 0; i < 20; ++i) {
        write(folder, 3000);
        EXPECT_LE(bytesIn(folder), 10'000);
    }
    EXPECT_EQ(numbers(folder), (QList<int>{18, 19, 20}));
}

TEST_F(RecordFolderTest, aRecordThatAloneIsTooLargeIsGivenUp)
{
    RecordFolder folder(path(), bounds(10'000));
    EXPECT_THROW(write(folder, 20'000), till::Failure);
    folder.add({{u"call"_s, u"after the gap"_s}}); // goes nowhere
    EXPECT_LE(bytesIn(folder), 10'000);
    write(folder, 3000);
    EXPECT_EQ(folder.read(2).calls.size(), 1);
}

TEST_F(RecordFolderTest, aFullDiskIsCalledSo)
{
    RecordFolder folder(path(), bounds(100'000));
    write(folder, 10);
    // takes a part of what is written, as a full disk does
    const auto handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit usual
    {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &usual), 0);
    const struct rlimit small
    {
        1000, usual.rlim_max
    };
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString said;
    try {
        write(folder, 3000);
    } catch (const till::Failure& failure) {
        said = failure.text();
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &usual), 0);
    ::signal(SIGXFSZ, handler);
    EXPECT_EQ(said, u"%1/000002.jsonl cannot be written (the disk is full)"_s.arg(path()));
    EXPECT_EQ(folder.read(2).calls.size(), 0) << "half a line is left";
}

TEST_F(RecordFolderTest, oldRecordsGoWhenANewOneBegins)
{
    RecordFolder folder(path(), bounds(1'000'000, 7));
    write(folder, 10);
    write(folder, 10);
    QFile old(path() + u"/000001.jsonl"_s);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-8),
                                QFileDevice::FileModificationTime));
    old.close();
    RecordFolder later(path(), bounds(1'000'000, 7));
    write(later, 10);
    EXPECT_EQ(numbers(later), (QList<int>{2, 3}));
}

TEST_F(RecordFolderTest, twoTillsShareAFolder)
{
    RecordFolder one(path(), bounds(1'000'000));
    RecordFolder other(path(), bounds(1'000'000));
    one.begin({{u"format"_s, u"orva-till recording"_s}});
    other.begin({{u"format"_s, u"orva-till recording"_s}});
    one.add({{u"call"_s, u"one"_s}});
    other.add({{u"call"_s, u"other"_s}});
    EXPECT_EQ(one.read(1).calls.first().value(u"call"_s), u"one"_s);
    EXPECT_EQ(one.read(2).calls.first().value(u"call"_s), u"other"_s);
}

TEST_F(RecordFolderTest, aRecordThatWasCutOffIsGoodUpToItsLastWholeLine)
{
    RecordFolder folder(path(), bounds(1'000'000));
    write(folder, 10);
    write(folder, 10);
    QFile file(path() + u"/000001.jsonl"_s);
    ASSERT_TRUE(file.resize(file.size() - 5));
    const Record record = folder.read(1);
    EXPECT_TRUE(record.cut);
    EXPECT_TRUE(record.calls.isEmpty());
    EXPECT_FALSE(folder.read(2).cut);
}

TEST_F(RecordFolderTest, whatIsNoRecordingIsRefusedWithItsLine)
{
    const auto refusal = [](const QByteArray& content) {
        try {
            Record::parse(content, u"case.jsonl"_s);
        } catch (const till::Failure& failure) {
            return failure.text();
        }
        return QString();
    };
    EXPECT_EQ(refusal("{\"call\":\"request\"}\n"), u"case.jsonl, line 1: this is no recording."_s);
    EXPECT_EQ(refusal("type = \"sale\"\n"), u"case.jsonl, line 1: this is no recording."_s);
    const QByteArray head = "{\"format\":\"orva-till recording\",\"version\":1}\n";
    EXPECT_EQ(refusal(head + "half a li\n" + head),
              u"case.jsonl, line 2: this is no line of a record."_s);
    EXPECT_EQ(refusal(head + "{\"document\":3,\"content\":{}}\n"),
              u"case.jsonl, line 2: the documents are not in order."_s);
    EXPECT_TRUE(
        refusal("{\"format\":\"orva-till recording\",\"version\":99}\n").contains(u"newer till"_s));
}

namespace {

void age(const QString& file, int days)
{
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite)) << file.toStdString();
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-days),
                                QFileDevice::FileModificationTime));
}

void writeFile(const QString& name, const QByteArray& content)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

QByteArray headerOf(int number)
{
    return Record::lineOf({{u"format"_s, u"orva-till recording"_s}, {u"number"_s, number}});
}

} // namespace

TEST_F(RecordFolderTest, whatOthersHavePutThereIsLeftAlone)
{
    RecordFolder before(path(), bounds(1'000'000, 7));
    write(before, 10);
    const QList<std::pair<QString, QByteArray>> others{
        {u"7.jsonl"_s, "{}\n"},
        {u"8.jsonl"_s, headerOf(8)},                     // another name than the till's
        {u"000002.jsonl"_s, "{\"call\":\"request\"}\n"}, // no header
        {u"000003.jsonl"_s, headerOf(4)},                // another record's
        {u"000004.jsonl"_s, "{\"format\":\"else\",\"number\":4}\n"},
        {u"000005.jsonl"_s, headerOf(5).chopped(3)}, // cut off in its first line
        {u"000006.jsonl"_s, QByteArray()},
        {u"-00007.jsonl"_s, headerOf(-7)},
        {u"0000008.jsonl"_s, headerOf(8)},
        {u"2147483647.jsonl"_s, headerOf(2147483647)},
        {u"1000000000.jsonl"_s, headerOf(1'000'000'000)},
        {u"4294967297.jsonl"_s, headerOf(1)},
        {u"notes.jsonl"_s, headerOf(9)},
    };
    for (const auto& [name, content] : others) {
        writeFile(path() + u'/' + name, content);
        age(path() + u'/' + name, 60);
    }
    ASSERT_TRUE(QFile::link(path() + u"/8.jsonl"_s, path() + u"/000009.jsonl"_s));

    RecordFolder folder(path(), bounds(10'000, 7));
    for (int i = 0; i < 20; ++i) {
        write(folder, 3000);
    }
    for (const auto& [name, content] : others) {
        QFile file(path() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString() << " is gone";
        EXPECT_EQ(file.readAll(), content) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(path() + u"/000009.jsonl"_s).isSymLink());
    QList<int> own;
    const auto records = folder.records();
    for (const auto& record : records) {
        own.append(record.number);
    }
    // 7 and 8 are free, 9 is not
    EXPECT_EQ(own, (QList<int>{25, 26, 27}));
}

TEST_F(RecordFolderTest, aFileThatTookARecordsPlaceIsLeftAlone)
{
    RecordFolder folder(path(), bounds(10'000));
    write(folder, 3000);
    const QString first = path() + u"/000001.jsonl"_s;
    ASSERT_TRUE(QFile::remove(first));
    writeFile(first, "mine\n");
    for (int i = 0; i < 5; ++i) {
        write(folder, 3000);
    }
    EXPECT_TRUE(QFile::exists(first));
}

TEST_F(RecordFolderTest, afterTheGreatestNumberItSaysThatNoneIsLeft)
{
    RecordFolder folder(path(), bounds(1'000'000));
    write(folder, 10);
    writeFile(path() + u"/999999998.jsonl"_s, headerOf(999'999'998));
    RecordFolder later(path(), bounds(1'000'000));
    write(later, 10);
    EXPECT_EQ(numbers(later), (QList<int>{1, 999'999'998, 999'999'999}));
    try {
        write(later, 10);
        FAIL() << "a record was begun";
    } catch (const till::Failure& failure) {
        EXPECT_TRUE(failure.text().contains(u"no number is left"_s)) << qPrintable(failure.text());
    }
}

TEST(RecordAddresses, areFitToBeShownWhoeverHasWrittenThem)
{
    const QByteArray old =
        "{\"config\":{\"Orva:pos\":\"a@b\",\"Orva:serverUrl\":\"http://till:1/canary@h/\","
        "\"http:proxy\":\"http://till:canary@proxy:1/\"},\"format\":\"orva-till recording\","
        "\"number\":1,\"version\":1}\n"
        "{\"call\":\"commit\",\"events\":[{\"exchange\":{\"request\":\"<a>x@y</a>\",\"url\":"
        "\"http://till:canary@h:1/api\"}},{\"queue\":{\"message\":{\"payload\":\"x@y\",\"urls\":"
        "{\"map\":{\"1\":\"http:/till:canary@h\",\"2\":\"http://h/x\"}}},\"name\":\"orva\"}},"
        "{\"clock\":\"x@y\"}]}\n"
        "{\"config\":{\"Orva:serverUrl\":\"shop:canary@h\"}}\n";
    EXPECT_EQ(Record::parse(old, u"old.jsonl"_s).value(0).config().value(u"Orva:serverUrl"_s),
              u"***"_s)
        << "an address in a key that nobody knows";
    const PluginKeys keys(QStringLiteral(ORVA_PLUGIN));
    const QList<Record> records = Record::parse(old, u"old.jsonl"_s);
    ASSERT_EQ(records.size(), 1);
    const Record& record = records.first();
    EXPECT_EQ(record.config().value(u"Orva:serverUrl"_s), u"***"_s);
    EXPECT_EQ(record.config().value(u"http:proxy"_s), u"http://proxy:1/"_s);
    EXPECT_EQ(record.config().value(u"Orva:pos"_s), u"a@b"_s);
    ASSERT_EQ(record.calls.size(), 1);
    const QByteArray call = Record::lineOf(record.calls.first());
    EXPECT_FALSE(call.contains("canary")) << call.toStdString();
    for (const char* kept : {"\"http://h:1/api\"", "\"1\":\"***\"", "\"2\":\"http://h/x\"",
                             "<a>x@y</a>", "\"payload\":\"x@y\"", "\"clock\":\"x@y\""}) {
        EXPECT_TRUE(call.contains(kept)) << kept << " in " << call.toStdString();
    }
}
