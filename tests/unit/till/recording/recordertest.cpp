// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

// Records of the built plug-in under everything that a server and a queue may do to it, made and
// replayed in one process.

#include "host/core/basicexception.h"
#include "host/services/config.h"
#include "tests/support/failingbroker.h"
#include "tests/support/grantingserver.h"
#include "tests/support/pluginkeys.h"
#include "tests/unit/till/tilltest.h"
#include "till/desk/pluginhost.h"
#include "till/recording/memorytarget.h"
#include "till/recording/recordcomparison.h"
#include "till/recording/recordfolder.h"
#include "till/recording/recording.h"
#include "till/recording/replay.h"

#include <QLoggingCategory>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;
using tests::refusalOf;
using till::PointsChoice;
using till::Record;

namespace {

const QString pluginFile = QStringLiteral(ORVA_PLUGIN);

class PluginConfig : public Config
{
public:
    QString getString(const QString& key, const QString& defaultValue) const override
    {
        const QHash<QString, QString> texts{
            {u"Orva:serverUrl"_s, u"http://someone:hidden@127.0.0.1:1/"_s},
            {u"Orva:pos"_s, u"3"_s},
            {u"Orva:user"_s, u"till"_s},
            {u"Orva:password"_s, u"topsecret"_s},
            {u"Orva:apikey"_s, u"apisecret"_s}};
        return texts.value(key, defaultValue);
    }
};

/// The fake server, with another answer where the test gives one.
class OddServer : public tests::GrantingServer
{
public:
    QByteArray getResponse() override { return odd.isNull() ? GrantingServer::getResponse() : odd; }

    QByteArray odd;
};

class RecorderTest : public tests::TillTest
{
protected:
    RecorderTest() : configInPlace(&config) { QLoggingCategory::setFilterRules(u"orva=false"_s); }
    ~RecorderTest() override
    {
        layDown();
        QLoggingCategory::setFilterRules(QString());
    }

    void begin()
    {
        recording = std::make_unique<till::Recording>(target, pluginFile, QString());
        plugin = std::make_unique<till::PluginHost>(pluginFile);
        recordedDesk = std::make_unique<till::CashDesk>(recording->before(plugin->loyaltySystem()),
                                                        store, session);
    }
    void layDown()
    {
        recordedDesk.reset();
        plugin.reset();
        recording.reset();
    }
    void sell(const QString& card, const PointsChoice& points)
    {
        recordedDesk->openSale(twoLines());
        if (recordedDesk->presentCard(card) && recordedDesk->request()) {
            recordedDesk->choosePoints(points);
        }
        recordedDesk->close();
    }
    /// What a replay of all records does otherwise.
    QStringList differences()
    {
        layDown(); // a process has one such plug-in at a time
        QStringList texts;
        for (const Record& record : target.records()) {
            const auto found =
                till::recordcomparison::differences(record, till::Replay(pluginFile).run(record));
            for (const till::RecordDifference& difference : found) {
                texts.append(difference.text());
            }
        }
        return texts;
    }
    /// Everything recorded, as it would stand in files.
    QByteArray written() const
    {
        QByteArray all;
        for (const Record& record : target.records()) {
            all += Record::lineOf(record.header);
            for (const QJsonObject& document : record.documents) {
                all += Record::lineOf(document);
            }
            for (const QJsonObject& call : record.calls) {
                all += Record::lineOf(call);
            }
        }
        return all;
    }

    const PluginKeys keys{pluginFile};
    PluginConfig config;
    tests::InSingleton<Config> configInPlace;
    OddServer server;
    till::MemoryTarget target;
    std::unique_ptr<till::Recording> recording;
    std::unique_ptr<till::PluginHost> plugin;
    std::unique_ptr<till::CashDesk> recordedDesk;
};

} // namespace

TEST_F(RecorderTest, aQueueThatFailsOnceFailsInTheReplayToo)
{
    tests::FailingBroker failing(database);
    const tests::InSingleton<DBQueueBroker> inPlace(&failing);
    begin();
    recordedDesk->openSale(twoLines());
    ASSERT_TRUE(recordedDesk->presentCard(u"2200000000017"_s));
    ASSERT_TRUE(recordedDesk->request());
    recordedDesk->choosePoints(PointsChoice::all());
    refusalOf([&] { recordedDesk->close(); });
    EXPECT_TRUE(recordedDesk->close().confirmed);
    ASSERT_EQ(target.records().size(), 1);
    EXPECT_EQ(written().count("\"thrown\""), 2) << "once by the queue, once by the plug-in";
    EXPECT_EQ(differences(), QStringList());
}

TEST_F(RecorderTest, whateverTheServerSaysIsReplayed)
{
    begin();
    for (const int status : {401, 409, 424, 500}) {
        server.status = status;
        sell(u"2200000000017"_s, PointsChoice::all());
    }
    server.status = 200;
    for (const QByteArray& answer :
         {QByteArray(""), QByteArray("<RawCheck>"), QByteArray("\xff\xfe\0<", 4),
          QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>\xc0</a>"),
          QByteArray(
              "<RawCheck><client><RawCheckClient><account><RawCheckAccount><balance>1e999"
              "</balance></RawCheckAccount></account></RawCheckClient></client></RawCheck>")}) {
        server.odd = answer;
        sell(u"2200000000017"_s, PointsChoice::all());
    }
    server.reachable = false;
    sell(u"2200000000017"_s, PointsChoice::all());
    EXPECT_EQ(target.records().size(), 10);
    EXPECT_EQ(differences(), QStringList());
}

TEST_F(RecorderTest, eachOfManyChecksIsReplayedByItself)
{
    begin();
    sell(u"2200000000017"_s, PointsChoice::sum(33'33));
    server.reachable = false;
    sell(u"2200000000024"_s, PointsChoice::all());
    server.reachable = true;
    sell(u"2200000000031"_s, PointsChoice::all());
    recordedDesk->openSale(twoLines());
    recordedDesk->presentCard(u"2200000000017"_s);
    recordedDesk->request();
    recordedDesk->suspend();
    recordedDesk->restore(u"last"_s);
    recordedDesk->choosePoints(PointsChoice::sum(1'00));
    recordedDesk->choosePoints(PointsChoice::sum(2'00));
    recordedDesk->changeQuantity(1, 1000);
    recordedDesk->close();
    EXPECT_EQ(target.records().size(), 5) << "a restored check begins another record";
    EXPECT_EQ(differences(), QStringList());
}

TEST_F(RecorderTest, aDamagedRecordEndsWithAReason)
{
    begin();
    sell(u"2200000000017"_s, PointsChoice::all());
    layDown();
    const Record whole = target.records().first();
    Record damaged = whole;
    damaged.documents.clear();
    EXPECT_EQ(refusalOf([&] { till::Replay(pluginFile).run(damaged); }),
              u"The record is damaged: the call \"request\" has no card."_s);
    for (QJsonObject& call : damaged.calls) {
        call.remove(u"card"_s);
    }
    EXPECT_EQ(refusalOf([&] { till::Replay(pluginFile).run(damaged); }),
              u"The record is damaged: the call \"identifyByCard\" has no card."_s);
    damaged.calls = {{{u"call"_s, u"sing"_s}}};
    EXPECT_TRUE(refusalOf([&] { till::Replay(pluginFile).run(damaged); }).contains(u"\"sing\""_s));
    for (qsizetype i = 0; i < whole.calls.size(); ++i) {
        damaged = whole;
        damaged.calls[i].remove(u"events"_s);
        till::Replay(pluginFile).run(damaged);
    }
}

TEST_F(RecorderTest, noCredentialsAreRecorded)
{
    begin();
    sell(u"2200000000017"_s, PointsChoice::all());
    const QByteArray all = written();
    EXPECT_TRUE(all.contains("http://127.0.0.1:1/api/1.x/precheck"));
    for (const QByteArray& secret :
         {QByteArray("topsecret"), QByteArray("apisecret"), QByteArray("hidden"),
          QByteArray("Authorization"), QByteArray("Basic "),
          QByteArray("till:").toBase64().left(5)}) {
        EXPECT_FALSE(all.contains(secret)) << secret.constData();
    }
    EXPECT_EQ(differences(), QStringList());
}

TEST_F(RecorderTest, aRecordSaysWhatItIsAndACallHowLongItTook)
{
    begin();
    EXPECT_EQ(Singleton<Config>::instance->getInt(u"Orva:timeout"_s, 7), 7);
    sell(u"2200000000017"_s, PointsChoice::all());
    ASSERT_EQ(target.records().size(), 1);
    const Record record = target.records().first();
    EXPECT_EQ(record.header.value(u"format"_s), u"orva-till recording"_s);
    EXPECT_EQ(record.header.value(u"version"_s).toInt(), Record::version);
    EXPECT_TRUE(
        QDateTime::fromString(record.header.value(u"started"_s).toString(), Qt::ISODateWithMs)
            .isValid());
    EXPECT_TRUE(record.header.value(u"config"_s).isObject());
    ASSERT_GT(record.calls.size(), 2);
    for (const QJsonObject& call : record.calls) {
        EXPECT_GE(call.value(u"milliseconds"_s).toDouble(-1), 0)
            << Record::lineOf(call).toStdString();
        EXPECT_EQ(call.contains(u"cardAfter"_s), call.contains(u"card"_s))
            << Record::lineOf(call).toStdString();
    }
    EXPECT_TRUE(std::any_of(record.calls.cbegin(), record.calls.cend(),
                            [](const QJsonObject& call) { return call.contains(u"card"_s); }));
    ASSERT_NE(server.getHttpStatusCode(), 0);
    EXPECT_EQ(MockFactory<RestClient>::create()->getHttpStatusCode(), server.getHttpStatusCode());
}

TEST_F(RecorderTest, theServicesBeforeComeBack)
{
    begin();
    EXPECT_NE(MockFactory<RestClient>::mocked, &server);
    layDown();
    EXPECT_EQ(MockFactory<RestClient>::mocked, &server);
    EXPECT_EQ(MockFactory<CurrentTime>::mocked, nullptr);
    EXPECT_EQ(Singleton<Config>::instance, &config);
    EXPECT_EQ(Singleton<DBQueueBroker>::instance, &broker);
    till::Replay(pluginFile).run(Record{{}, {}, {}, false, {}});
    EXPECT_EQ(MockFactory<RestClient>::mocked, &server);
    EXPECT_EQ(Singleton<Session>::instance, &session);
}

TEST(Recorder, whatAnotherThreadDoesIsServedAndNotRecorded)
{
    till::MemoryTarget target;
    till::Recorder recorder(target, {});
    till::RecordingTransport transport(recorder);
    till::RecordingClock clock(recorder);
    recorder.begin(u"request"_s, {QSharedPointer<Document>::create(), {}, {}});
    std::thread([] {
        const auto client = MockFactory<RestClient>::create();
        client->setTimeout(1);
        client->post(QUrl(u"http://127.0.0.1:1/"_s), "body", {});
        EXPECT_GT(client->getError(), 0);
        EXPECT_TRUE(MockFactory<CurrentTime>::create()->currentDateTime().isValid());
        client->abort();
    }).join();
    const auto client = MockFactory<RestClient>::create();
    client->post(QUrl(u"nowhere"_s), "body", {});
    EXPECT_EQ(client->getErrorText().id(), u"restAddressError"_s)
        << "what ended the other thread's work must not end this one's";
    recorder.end([] { return true; });
    ASSERT_EQ(target.records().size(), 1);
    const QJsonArray events = target.records().first().calls.first().value(u"events"_s).toArray();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.at(0).toObject().value(u"exchange"_s).toObject().value(u"url"_s), u"***"_s);
}

TEST(Recorder, whatAServiceReadsFromTheConfigurationIsNotThePlugInsDoing)
{
    till::MemoryTarget target;
    till::Recorder recorder(target, {});
    {
        const till::Recorder::InService service(recorder);
        recorder.noteConfig(u"http:maxAnswerBytes"_s, 5);
    }
    recorder.noteConfig(u"Orva:pos"_s, u"3"_s);
    recorder.begin(u"request"_s, {QSharedPointer<Document>::create(), {}, {}});
    recorder.noteConfig(u"Orva:timeout"_s, 7);
    recorder.end([] { return true; });
    ASSERT_EQ(target.records().size(), 1);
    EXPECT_EQ(target.records().first().header.value(u"config"_s).toObject(),
              (QJsonObject{{u"Orva:pos"_s, u"3"_s}, {u"Orva:timeout"_s, 7}}));
}

TEST(Recorder, keepsNoSecretOfAMessageOrAnExchange)
{
    class Taking : public DBQueueBroker
    {
    public:
        bool addToQueue(const QString&, const QVariantMap&, const QString&) override
        {
            return true;
        }
    };
    Taking queue;
    const tests::InSingleton<DBQueueBroker> queueInPlace(&queue);
    till::MemoryTarget target;
    till::Recorder recorder(target, {});
    till::RecordingBroker broker(recorder);
    till::RecordingTransport transport(recorder);
    recorder.begin(u"commit"_s, {QSharedPointer<Document>::create(), {}, {}});
    const QVariantMap headers{{u"Cookie"_s, u"crumb"_s},
                              {u"Set-cookie"_s, u"crumb"_s},
                              {u"Proxy-Authorization"_s, u"crumb"_s},
                              {u"Content-Type"_s, u"text/xml"_s}};
    Singleton<DBQueueBroker>::instance->addToQueue(
        u"orva"_s,
        {{u"payload"_s, u"<check/>"_s},
         {u"headers"_s, headers},
         {u"urls"_s, QVariantMap{{u"1"_s, u"http://crumb:crumb@127.0.0.1:1/confirm"_s}}}},
        {});
    MockFactory<RestClient>::create()->post(
        QUrl(u"nowhere"_s), "body",
        {{u"Cookie"_s, u"crumb"_s}, {u"authorization"_s, u"crumb"_s}, {u"Accept"_s, u"*/*"_s}});
    recorder.end([] { return true; });
    ASSERT_EQ(target.records().size(), 1);
    const QByteArray kept = Record::lineOf(target.records().first().calls.first());
    for (const char* harmless : {"Content-Type", "127.0.0.1:1/confirm", "<check/>", "Accept"}) {
        EXPECT_TRUE(kept.contains(harmless)) << harmless << '\n' << kept.toStdString();
    }
    EXPECT_FALSE(kept.contains("crumb")) << kept.toStdString();
}

TEST(Recorder, afterAGapNothingMoreOfTheCheckIsWritten)
{
    class Failing : public till::RecordTarget
    {
    public:
        void begin(QJsonObject) override {}
        void add(const QJsonObject&) override
        {
            ++tried;
            throw std::runtime_error("no space");
        }
        int tried = 0;
    };
    Failing target;
    till::Recorder recorder(target, {});
    QLoggingCategory::setFilterRules(u"poshost.recording=false"_s);
    const auto document = QSharedPointer<Document>::create();
    for (int i = 0; i < 3; ++i) {
        recorder.begin(u"request"_s, {document, {}, {}});
        recorder.end([] { return true; });
    }
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(target.tried, 1);
}

TEST(Recorder, whatItCannotWriteIsToldOnce)
{
    class Full : public till::RecordTarget
    {
    public:
        void begin(QJsonObject) override { throw std::runtime_error("no space"); }
        void add(const QJsonObject&) override {}
    };
    Full target;
    till::Recorder recorder(target, {});
    static int told = 0;
    told = 0;
    QtMessageHandler const before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString&) {
            told += qstrcmp(context.category, "poshost.recording") == 0 ? 1 : 0;
        });
    for (int i = 0; i < 3; ++i) {
        recorder.begin(u"request"_s, {QSharedPointer<Document>::create(), {}, {}});
        recorder.end([] { return true; });
    }
    qInstallMessageHandler(before);
    EXPECT_LE(told, 1) << "once for the process, perhaps by another test";
}

TEST(Recorder, aFullDiskLeavesWholeLinesAndDisturbsNobody)
{
    const TestFolder scene;
    till::RecordFolder folder(scene.file(u"records"_s), {});
    till::Recorder recorder(folder, {});
    const auto document = QSharedPointer<Document>::create();
    const auto call = [&](const QSharedPointer<Document>& check, qsizetype size) {
        recorder.begin(u"request"_s, {check, {}, {}});
        recorder.end([size] { return QString(size, u'x'); });
    };
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit small{5000, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    QLoggingCategory::setFilterRules(u"poshost.recording=false"_s);
    call(document, 10);
    call(document, 9000);
    call(document, 10);
    setrlimit(RLIMIT_FSIZE, &before);
    QLoggingCategory::setFilterRules(QString());
    const Record broken = folder.read(1);
    EXPECT_FALSE(broken.cut);
    EXPECT_EQ(broken.calls.size(), 1) << "a record has no gap in its middle";
    call(QSharedPointer<Document>::create(), 9000);
    EXPECT_EQ(folder.read(2).calls.size(), 1);
}
