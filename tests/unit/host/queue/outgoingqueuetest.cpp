// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

#include "host/queue/outgoingqueue.h"
#include "host/core/basicexception.h"
#include "host/database/database.h"
#include "host/database/statement.h"
#include "host/database/transaction.h"
#include "host/queue/queuedelivery.h"
#include "host/services/dbqueuebroker.h"
#include "queued.h"
#include "tests/support/fakeserver.h"
#include "tests/support/stoppedclock.h"
#include "tests/support/testfolder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class Outgoing : public ::testing::Test
{
protected:
    qint64 add(const QString& payload, const QString& authorization = u"Basic one"_s,
               const QString& queueName = u"orva"_s)
    {
        broker.addToQueue(queueName, queuedMessage(payload, authorization, {u"1"_s}), {});
        return queue.lastAddedId();
    }

    poshost::QueueState stateOf(qint64 id) { return queue.show(id)->entry.state; }

    TestFolder folder;
    StoppedClock clock;
    const QSharedPointer<poshost::Database> database =
        QSharedPointer<poshost::Database>::create(folder.file(u"till.db"_s));
    DBQueueBroker broker{database};
    poshost::OutgoingQueue queue{*database};
    FakeServer server;
    poshost::QueueDelivery delivery{*database, 1};
};

TEST_F(Outgoing, KnowsTheMessageAddedLastAlsoBeforeItsCommit)
{
    EXPECT_EQ(queue.lastAddedId(), 0);
    EXPECT_EQ(add(u"<a/>"_s), 1);
    poshost::Transaction transaction(*database);
    EXPECT_EQ(add(u"<b/>"_s), 2);
    transaction.commit();
    EXPECT_EQ(queue.lastAddedId(), 2);
}

TEST_F(Outgoing, NumbersAreNotUsedAgain)
{
    add(u"<a/>"_s);
    delivery.deliverDue();
    clock.advance(1);
    EXPECT_EQ(queue.removeDelivered(0), 1);
    EXPECT_EQ(queue.lastAddedId(), 1);
    EXPECT_EQ(add(u"<b/>"_s), 2);
}

TEST_F(Outgoing, ListsInTheOrderOfStoring)
{
    add(u"<a/>"_s);
    add(u"<b/>"_s, u"Basic two"_s, u"other"_s);
    delivery.deliverDue();
    add(u"<c/>"_s);
    const QList<poshost::QueueEntry> open = queue.list();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.first().id, 3);
    EXPECT_EQ(open.first().createdAt.toMSecsSinceEpoch(),
              clock.currentDateTime().toMSecsSinceEpoch());
    const QList<poshost::QueueEntry> all = queue.list(true);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].id, 1);
    EXPECT_EQ(all[0].state, poshost::QueueState::Delivered);
    EXPECT_TRUE(all[0].deliveredAt.isValid());
    EXPECT_EQ(all[1].queue, u"other"_s);
    EXPECT_EQ(all[2].state, poshost::QueueState::Waiting);
    const poshost::QueueCounts counts = queue.counts();
    EXPECT_EQ(counts.waiting, 1);
    EXPECT_EQ(counts.delivered, 2);
    EXPECT_EQ(counts.paused, 0);
    EXPECT_EQ(counts.parked, 0);
}

TEST_F(Outgoing, ShowsAMessageWithoutItsSecrets)
{
    QVariantMap message = queuedMessage(u"<RawCheck/>"_s, u"Basic canary"_s);
    message[u"urls"_s] = QVariantMap{{u"2"_s, u"http://user:canary@server.test/two"_s},
                                     {u"1"_s, u"http://server.test/one"_s}};
    broker.addToQueue(u"orva"_s, message, {});
    const std::optional<poshost::QueueContent> shown = queue.show(1);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->payload, u"<RawCheck/>"_s);
    const QMap<QString, QString> headers{{u"Accept"_s, u"application/xml"_s},
                                         {u"Authorization"_s, u"***"_s},
                                         {u"Content-Type"_s, u"application/xml"_s}};
    EXPECT_EQ(shown->headers, headers);
    EXPECT_EQ(shown->addresses,
              QStringList({u"http://server.test/one"_s, u"http://server.test/two"_s}));
}

TEST_F(Outgoing, ShowsNothingOfAMessageThatIsNotThere)
{
    EXPECT_FALSE(queue.show(1).has_value());
    EXPECT_FALSE(queue.park(1));
    EXPECT_FALSE(queue.retry(1));
}

TEST_F(Outgoing, ParkTakesAMessageOutAndRetryPutsItBack)
{
    add(u"<a/>"_s);
    add(u"<b/>"_s);
    EXPECT_TRUE(queue.park(1));
    EXPECT_EQ(stateOf(1), poshost::QueueState::Parked);
    EXPECT_EQ(queue.counts().parked, 1);
    delivery.deliverDue();
    EXPECT_EQ(server.log(), QStringList({u"<b/> -> /step1"_s}));
    EXPECT_TRUE(queue.retry(1));
    delivery.deliverDue();
    EXPECT_EQ(server.log(), QStringList({u"<b/> -> /step1"_s, u"<a/> -> /step1"_s}));
    EXPECT_FALSE(queue.park(1)) << "delivered";
    EXPECT_FALSE(queue.retry(1)) << "delivered";
    EXPECT_EQ(stateOf(1), poshost::QueueState::Delivered);
}

TEST_F(Outgoing, RetryEndsTheWaitOfTheQueue)
{
    add(u"<a/>"_s);
    server.answer({0});
    delivery.deliverDue();
    delivery.deliverDue();
    EXPECT_EQ(server.requests.size(), 1) << "waits";
    EXPECT_TRUE(queue.retry(1));
    server.answer({200});
    delivery.deliverDue();
    EXPECT_EQ(stateOf(1), poshost::QueueState::Delivered);
}

TEST_F(Outgoing, RetryEndsThePauseOfTheAuthorization)
{
    add(u"<a/>"_s);
    add(u"<b/>"_s);
    server.answer({401});
    delivery.deliverDue();
    EXPECT_EQ(queue.counts().paused, 2);
    server.answer({200});
    EXPECT_TRUE(queue.retry(2));
    EXPECT_EQ(queue.counts().paused, 0);
    delivery.deliverDue();
    EXPECT_EQ(queue.counts().delivered, 2);
}

TEST_F(Outgoing, ReauthorizeGivesEveryUndeliveredMessageTheNewValue)
{
    add(u"<a/>"_s, u"Basic old"_s);
    add(u"<b/>"_s, u"Basic older"_s);
    add(u"<c/>"_s, QString());
    add(u"<d/>"_s, u"Basic other"_s, u"other"_s);
    queue.park(2);
    EXPECT_EQ(queue.reauthorize(u"orva"_s, u"Basic new"_s), 3);
    queue.retry(2);
    delivery.deliverDue();
    ASSERT_EQ(server.requests.size(), 4);
    const QString sent[] = {u"Basic new"_s, u"Basic new"_s, u"Basic new"_s, u"Basic other"_s};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(server.requests[i].headers.value(u"Authorization"_s), sent[i]) << i;
    }
    EXPECT_EQ(queue.reauthorize(u"orva"_s, u"Basic newest"_s), 0);
}

TEST_F(Outgoing, ReauthorizeEndsThePause)
{
    for (int i = 0; i < 3; ++i) {
        add(u"<%1/>"_s.arg(i), u"Basic old"_s);
    }
    server.setScript([](const FakeServer::Request& request) {
        const bool known = request.headers.value(u"Authorization"_s) == u"Basic new"_s;
        return FakeServer::Reply{known ? 200 : 401};
    });
    delivery.deliverDue();
    EXPECT_EQ(queue.counts().paused, 3);
    add(u"<new/>"_s, u"Basic new"_s);
    EXPECT_EQ(queue.reauthorize(u"orva"_s, u"Basic new"_s), 4);
    EXPECT_EQ(queue.counts().paused, 0);
    delivery.deliverDue();
    EXPECT_EQ(queue.counts().delivered, 4);
    EXPECT_EQ(server.log().mid(1), QStringList({u"<0/> -> /step1"_s, u"<1/> -> /step1"_s,
                                                u"<2/> -> /step1"_s, u"<new/> -> /step1"_s}));
}

TEST_F(Outgoing, ADeliveredMessageLosesItsAuthorizationAtOnce)
{
    add(u"<a/>"_s, u"Basic canary"_s);
    add(u"<b/>"_s, u"Basic canary"_s);
    queue.park(2);
    delivery.deliverDue();
    EXPECT_FALSE(queue.show(1)->headers.contains(u"Authorization"_s));
    EXPECT_TRUE(queue.show(2)->headers.contains(u"Authorization"_s)) << "still needed";
    queue.retry(2);
    delivery.deliverDue();
    {
        poshost::Statement left(*database, u"SELECT count(*) FROM queue_accounts"_s);
        ASSERT_TRUE(left.next());
        EXPECT_EQ(left.value(0).toInt(), 0);
    }
    database->execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    QFile file(database->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("canary")) << "the file still holds the secret";
}

TEST_F(Outgoing, SettleTakesAParkedMessageForDeliveredAndLetsOthersGoOn)
{
    const qint64 sale = add(u"<sale/>"_s);
    const qint64 giveBack = add(u"<return/>"_s);
    queue.addDependency(giveBack, sale);
    EXPECT_FALSE(queue.settle(sale)) << "not parked";
    queue.park(sale);
    EXPECT_TRUE(queue.settle(sale));
    EXPECT_EQ(stateOf(sale), poshost::QueueState::Delivered);
    delivery.deliverDue();
    EXPECT_EQ(server.log(), QStringList({u"<return/> -> /step1"_s}));
    EXPECT_FALSE(queue.settle(sale)) << "delivered";
    EXPECT_FALSE(queue.settle(giveBack)) << "delivered";
    EXPECT_FALSE(queue.settle(99)) << "not there";
}

TEST_F(Outgoing, ChangesTheTextsOfDeliveredMessagesOnly)
{
    add(u"<a>of Anna</a>"_s);
    add(u"<a>of Boris</a>"_s);
    delivery.deliverDue();
    const qint64 waiting = add(u"<a>of Anna</a>"_s);
    const auto change = [](const QString& text) {
        return QString(text).replace(u"Anna"_s, u"***"_s);
    };
    EXPECT_EQ(queue.changeDelivered(change), 1);
    EXPECT_EQ(queue.show(1)->payload, u"<a>of ***</a>"_s);
    EXPECT_EQ(queue.show(2)->payload, u"<a>of Boris</a>"_s);
    EXPECT_EQ(queue.show(waiting)->payload, u"<a>of Anna</a>"_s);
    EXPECT_EQ(queue.changeDelivered(change), 0) << "nothing is left to change";
    // what is stored beside a text tells whether it is still the one that was stored
    poshost::Statement digests(*database,
                               u"SELECT count(DISTINCT digest) FROM queue_bodies WHERE digest IS "
                               "NOT NULL"_s);
    ASSERT_TRUE(digests.next());
    EXPECT_EQ(digests.value(0).toInt(), 3);
}

TEST_F(Outgoing, TheSecretGoesWithTheLastMessageThatIsSettled)
{
    const qint64 first = add(u"<a/>"_s);
    const qint64 second = add(u"<b/>"_s);
    const auto accounts = [this] {
        poshost::Statement count(*database, u"SELECT count(*) FROM queue_accounts"_s);
        count.next();
        return count.value(0).toInt();
    };
    queue.park(first);
    queue.park(second);
    queue.settle(first);
    EXPECT_EQ(accounts(), 1);
    queue.settle(second);
    EXPECT_EQ(accounts(), 0);
}

TEST_F(Outgoing, OnlyMessagesDeliveredLongAgoAreRemoved)
{
    for (int i = 0; i < 250; ++i) {
        add(u"<a/>"_s);
    }
    delivery.deliverDue();
    const qint64 undelivered = add(u"<b/>"_s);
    queue.park(undelivered);
    database->execute(u"INSERT INTO checks (id, state, message_id) VALUES ('one', 'closed', 1)"_s);
    clock.advance(30LL * 24 * 3600 * 1000);
    EXPECT_EQ(queue.removeDelivered(30), 0) << "not longer than 30 days ago";
    clock.advance(1);
    for (const int expected : {100, 100, 50, 0}) {
        EXPECT_EQ(queue.removeDelivered(30), expected);
    }
    EXPECT_EQ(queue.list(true).size(), 1);
    clock.advance(3650LL * 24 * 3600 * 1000);
    EXPECT_EQ(queue.removeDelivered(0), 0) << "undelivered messages never expire";
    poshost::Statement bodies(*database, u"SELECT count(*) FROM queue_bodies"_s);
    ASSERT_TRUE(bodies.next());
    EXPECT_EQ(bodies.value(0).toInt(), 1);
    poshost::Statement check(*database, u"SELECT message_id FROM checks"_s);
    ASSERT_TRUE(check.next());
    EXPECT_TRUE(check.value(0).isNull()) << "the check outlives its message";
}

TEST_F(Outgoing, RemovingThatFailsHasRemovedNothing)
{
    for (int i = 0; i < 150; ++i) {
        add(u"<a/>"_s);
    }
    delivery.deliverDue();
    clock.advance(1);
    database->execute(u"CREATE TRIGGER refused BEFORE DELETE ON queue_messages WHEN old.id = 120 "
                      "BEGIN SELECT raise(ABORT, 'no'); END"_s);
    EXPECT_EQ(queue.removeDelivered(0), 100);
    EXPECT_THROW(queue.removeDelivered(0), BasicException);
    EXPECT_EQ(queue.list(true).size(), 50);
    poshost::Statement bodies(*database, u"SELECT count(*) FROM queue_bodies"_s);
    ASSERT_TRUE(bodies.next());
    EXPECT_EQ(bodies.value(0).toInt(), 50);
}

TEST_F(Outgoing, ADeliveredMessageLosesWhoLogsInByItsAddressAtOnce)
{
    QVariantMap message = queuedMessage(u"<a/>"_s, QString());
    message[u"urls"_s] =
        QVariantMap{{u"1"_s, u"http://user:canary@server.test:8710/api/1?key=canary"_s},
                    {u"2"_s, u"http://server.test/api/2"_s}};
    broker.addToQueue(u"orva"_s, message, {});
    broker.addToQueue(u"orva"_s, message, {});
    queue.park(2);
    const auto urls = [this](qint64 id) {
        poshost::Statement row(*database, u"SELECT urls FROM queue_bodies WHERE message_id = ?"_s);
        row.bind(id).next();
        return row.value(0).toString();
    };
    delivery.deliverDue();
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[0].url.userInfo(), u"user:canary"_s) << "still needed then";
    const QString erased =
        u"{\"1\":\"http://server.test:8710/api/1?***\",\"2\":\"http://server.test/api/2\"}"_s;
    EXPECT_EQ(urls(1), erased);
    EXPECT_TRUE(urls(2).contains(u"canary"_s)) << "still needed";
    queue.settle(2);
    EXPECT_EQ(urls(2), erased);
    database->execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    QFile file(database->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("canary")) << "the file still holds the secret";
}

TEST_F(Outgoing, NothingOfWhatMayBeAPasswordIsLeftInAnAddress)
{
    QVariantMap urls;
    const QStringList addresses{u"http://user:12/canary@server.test/"_s,
                                u"http:/user:canary@server.test/"_s,
                                u"shop:canary@server.test"_s,
                                u"http://user:ca/nary#canary@server.test/"_s,
                                u"http://user:canary?@server.test/"_s,
                                u"http://user@canary@server.test/canary@x"_s};
    for (const QString& address : addresses) {
        urls.insert(QString::number(urls.size() + 1), address);
    }
    QVariantMap message = queuedMessage(u"<a/>"_s, QString());
    message[u"urls"_s] = urls;
    broker.addToQueue(u"orva"_s, message, {});
    queue.park(1);
    queue.settle(1);
    poshost::Statement row(*database, u"SELECT urls FROM queue_bodies"_s);
    ASSERT_TRUE(row.next());
    const QString left = row.value(0).toString();
    EXPECT_FALSE(left.contains(u"canary"_s) || left.contains(u'@')) << left.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(left.toUtf8()).object().size(), addresses.size());
}

TEST_F(Outgoing, AMessageWaitsForTheOneItDependsOn)
{
    const qint64 sale = add(u"<sale/>"_s);
    const qint64 giveBack = add(u"<return/>"_s);
    const qint64 other = add(u"<other/>"_s);
    queue.addDependency(giveBack, sale);
    queue.addDependency(giveBack, sale);
    queue.park(sale);
    EXPECT_EQ(queue.show(giveBack)->entry.waitsFor, sale);
    EXPECT_EQ(queue.show(other)->entry.waitsFor, 0);
    delivery.deliverDue();
    EXPECT_EQ(server.log(), QStringList({u"<other/> -> /step1"_s}));
    queue.retry(sale);
    delivery.deliverDue();
    EXPECT_EQ(server.log(), QStringList({u"<other/> -> /step1"_s, u"<sale/> -> /step1"_s,
                                         u"<return/> -> /step1"_s}));
    EXPECT_EQ(queue.show(giveBack)->entry.waitsFor, 0);
}

TEST_F(Outgoing, ADependencyOnARemovedMessageHoldsNothingBack)
{
    add(u"<sale/>"_s);
    delivery.deliverDue();
    clock.advance(1);
    queue.removeDelivered(0);
    const qint64 giveBack = add(u"<return/>"_s);
    EXPECT_NO_THROW(queue.addDependency(giveBack, 1));
    delivery.deliverDue();
    EXPECT_EQ(stateOf(giveBack), poshost::QueueState::Delivered);
}

} // namespace
