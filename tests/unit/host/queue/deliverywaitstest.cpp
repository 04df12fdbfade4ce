// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

// Waiting, pausing, stopping and keeping.

#include "deliveryfixture.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

TEST_F(Delivery, WithTheServerAwayBacksOffAndKeepsTheOrder)
{
    add(u"a"_s);
    add(u"b"_s);
    server.answer({0});
    EXPECT_EQ(deliver(), "a1");
    const qint64 bases[] = {1, 2, 4, 8, 16, 32, 64, 128, 240, 240};
    for (const qint64 base : bases) {
        EXPECT_GE(waitInMilliseconds(), base * second);
        EXPECT_LE(waitInMilliseconds(), base * second * 5 / 4);
        clock.advance(waitInMilliseconds() - 1);
        EXPECT_EQ(deliver(), "") << "too early";
        clock.advance(1);
        EXPECT_EQ(deliver(), "a1");
    }
    server.answer({200});
    EXPECT_EQ(deliverThrough(1), "a1 a2 b1 b2;");
    add(u"c"_s);
    server.answer({0});
    deliver();
    EXPECT_LE(waitInMilliseconds(), second * 5 / 4) << "reset when something got through";
}

TEST_F(Delivery, ARefusedMessageShowsThatTheServerIsBack)
{
    add(u"a"_s);
    add(u"b"_s);
    server.answer({0});
    deliver();
    deliverThrough(5);
    server.answer({424});
    deliverThrough(1);
    EXPECT_EQ(queue.counts().parked, 2);
    EXPECT_FALSE(lastReport.nextAttempt.isValid());
}

TEST_F(Delivery, RespectsRetryAfterUpToAnHour)
{
    add(u"a"_s);
    const std::pair<QString, qint64> rows[] = {
        {u"100"_s, 100 * second},
        {u"Mon, 02 Mar 2026 15:00:00 GMT"_s, hour},
        {u"86400"_s, hour},
    };
    for (const int status : {429, 503, 408}) {
        for (const auto& [header, wait] : rows) {
            queue.retry(1);
            clock.advanceTo(QDateTime(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc()));
            server.answer({status, {}, header});
            EXPECT_EQ(deliver(), "a1");
            EXPECT_EQ(waitInMilliseconds(), wait) << status << header.toStdString();
        }
    }
    queue.retry(1);
    server.answer({503, {}, u"0"_s});
    deliver();
    EXPECT_GE(waitInMilliseconds(), second) << "not shorter than the back-off";
}

TEST_F(Delivery, AMessageThatMetFiveServerErrorsLetsTheOthersPass)
{
    add(u"a"_s);
    add(u"b"_s);
    answerTo(u"a"_s, {500});
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(deliverThrough(4), "a1;a1;a1;a1 b1 b2;");
    EXPECT_EQ(stateOf(1), waits);
    EXPECT_GE(waitInMilliseconds(), second);
    EXPECT_LE(waitInMilliseconds(), second * 5 / 4);
    add(u"c"_s);
    EXPECT_EQ(deliver(), "c1 c2");
    EXPECT_EQ(deliverThrough(3), "a1;a1;a1;") << "on its own";
    EXPECT_GE(waitInMilliseconds(), 8 * second);
    server.answer({200});
    EXPECT_EQ(deliverThrough(1), "a1 a2;");
}

TEST_F(Delivery, AMessageOnItsOwnRespectsRetryAfter)
{
    add(u"a"_s);
    add(u"b"_s);
    answerTo(u"a"_s, {500});
    deliver();
    EXPECT_EQ(deliverThrough(4), "a1;a1;a1;a1 b1 b2;");
    answerTo(u"a"_s, {503, {}, u"600"_s});
    EXPECT_EQ(deliverThrough(1), "a1;");
    EXPECT_EQ(waitInMilliseconds(), 600 * second);
    answerTo(u"a"_s, {503, {}, u"1"_s});
    EXPECT_EQ(deliverThrough(1), "a1;");
    EXPECT_GE(waitInMilliseconds(), 4 * second) << "not shorter than the back-off";
}

TEST_F(Delivery, AWrongAuthorizationPausesItsMessagesAndProbesTheOldest)
{
    add(u"a"_s, u"Basic old"_s);
    add(u"b"_s, u"Basic old"_s);
    add(u"c"_s, u"Basic new"_s);
    bool accepted = false;
    server.setScript([&accepted](const Request& request) {
        const bool old = request.headers.value(u"Authorization"_s) == u"Basic old"_s;
        return Reply{old && !accepted ? 401 : 200};
    });
    EXPECT_EQ(deliver(), "a1 c1 c2");
    add(u"d"_s, u"Basic old"_s);
    add(u"e"_s, u"Basic new"_s);
    EXPECT_EQ(queue.counts().paused, 3) << "one that came later too";
    EXPECT_EQ(deliver(), "e1 e2");
    EXPECT_THAT(entry(1).lastError.toStdString(), HasSubstr("не принял учётные данные"));
    clock.advance(5 * minute - 1);
    EXPECT_EQ(deliver(), "");
    clock.advance(1);
    EXPECT_EQ(deliver(), "a1");
    accepted = true;
    clock.advance(5 * minute);
    EXPECT_EQ(deliver(), "a1 a2 b1 b2 d1 d2");
}

TEST_F(Delivery, AWrongAddressPausesEverythingAndProbesTheOldest)
{
    add(u"a"_s);
    add(u"b"_s, u"Basic two"_s);
    server.answer({404});
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(queue.counts().paused, 2);
    EXPECT_THAT(entry(1).lastError.toStdString(), HasSubstr("проверьте serverUrl"));
    EXPECT_EQ(deliverThrough(3), "a1;a1;a1;");
    EXPECT_EQ(waitInMilliseconds(), 5 * minute);
    server.answer({200});
    EXPECT_EQ(deliverThrough(1), "a1 a2 b1 b2;");
    EXPECT_EQ(queue.counts().paused, 0);
}

TEST_F(Delivery, QueuesDoNotHoldUpEachOther)
{
    add(u"a"_s);
    add(u"b"_s, u"Basic one"_s, {u"1"_s}, u"other"_s);
    answerTo(u"a"_s, {0});
    EXPECT_EQ(deliver(), "a1 b1");
}

TEST_F(Delivery, AReturnIsNotSentBeforeItsSale)
{
    const qint64 sale = add(u"sale"_s);
    const qint64 giveBack = add(u"return"_s, u"Basic two"_s);
    add(u"other"_s, u"Basic two"_s);
    queue.addDependency(giveBack, sale);
    answerTo(u"sale"_s, {401});
    EXPECT_EQ(deliver(), "sale1 other1 other2");
    server.answer({200});
    EXPECT_EQ(deliverThrough(1), "sale1 sale2 return1 return2;");
}

TEST_F(Delivery, WhenTheClockIsPutBackWaitsAreOver)
{
    add(u"a"_s);
    server.answer({404});
    deliver();
    clock.advance(-hour);
    EXPECT_EQ(deliver(), "a1") << "the address";
    server.answer({401});
    clock.advance(-hour);
    EXPECT_EQ(deliver(), "a1");
    clock.advance(-hour);
    EXPECT_EQ(deliver(), "a1") << "the authorization";
    server.answer({500});
    clock.advance(-hour);
    EXPECT_EQ(deliver(), "a1");
    deliverThrough(5);
    clock.advance(-hour);
    EXPECT_EQ(deliver(), "a1") << "the message's own";
}

TEST_F(Delivery, AnUndeliverableMessageIsKeptForever)
{
    add(u"a"_s);
    server.answer({0});
    deliver();
    clock.advance(20LL * 365 * 24 * hour);
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(stateOf(1), waits);
}

TEST_F(Delivery, RemovesDeliveredMessagesAfterTheConfiguredDays)
{
    const Configured configured("[queue]\nkeepDeliveredDays = 2\n");
    add(u"a"_s);
    deliver();
    clock.advance(47 * hour);
    deliver();
    EXPECT_EQ(queue.list(true).size(), 1);
    clock.advance(2 * hour);
    deliver();
    EXPECT_EQ(queue.list(true).size(), 0);
}

TEST_F(Delivery, LooksForWhatIsOldOnceAnHour)
{
    const Configured configured("[queue]\nkeepDeliveredDays = 2\n");
    add(u"a"_s);
    deliver();
    clock.advance(48 * hour - 10 * minute);
    deliver();
    clock.advance(20 * minute);
    deliver();
    EXPECT_EQ(queue.list(true).size(), 1);
    clock.advance(40 * minute);
    deliver();
    EXPECT_EQ(queue.list(true).size(), 0);
}

TEST_F(Delivery, TwoDeliverersDoNotSendAtTheSameTime)
{
    add(u"a"_s);
    poshost::Database otherConnection(database->fileName());
    poshost::QueueDelivery other(otherConnection, 2);
    bool checked = false;
    server.setScript([&](const Request&) {
        const poshost::DeliveryReport report = other.deliverDue();
        EXPECT_TRUE(report.elsewhere);
        EXPECT_EQ(report.requests, 0);
        checked = true;
        return Reply();
    });
    EXPECT_EQ(deliver(), "a1 a2");
    EXPECT_TRUE(checked);
    EXPECT_FALSE(other.deliverDue().elsewhere) << "the lock is free again";
}

TEST_F(Delivery, AMessageParkedWhileItIsSentStaysParkedOrIsDone)
{
    add(u"a"_s);
    server.setScript([this](const Request&) {
        queue.park(1);
        return Reply{0};
    });
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(stateOf(1), parked);
    queue.retry(1);
    server.setScript([this](const Request& request) {
        if (request.url.path() == u"/step2"_s) {
            queue.park(1);
        }
        return Reply();
    });
    EXPECT_EQ(deliver(), "a1 a2");
    EXPECT_EQ(stateOf(1), done) << "the server has it";
}

TEST_F(Delivery, AStopIsObeyedAndTheNextMessageCountsAsNotAttempted)
{
    add(u"a"_s, u"Basic one"_s, {u"1"_s});
    add(u"b"_s);
    server.setScript([this](const Request&) {
        delivery.requestStop();
        return Reply();
    });
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(stateOf(1), done) << "what came back is written down";
    EXPECT_EQ(entry(2).attempts, 0);
    EXPECT_EQ(deliver(), "") << "stays stopped";
}

TEST_F(Delivery, ARequestBrokenOffByAStopSaysNothingAboutTheServer)
{
    add(u"a"_s);
    server.setScript([this](const Request&) {
        delivery.requestStop();
        return Reply{0};
    });
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(entry(1).attempts, 1);
    EXPECT_FALSE(entry(1).nextAttemptAt.isValid());
    poshost::QueueDelivery next(*database, 1);
    server.answer({409});
    next.deliverDue();
    EXPECT_EQ(entry(1).stepsDone, 1) << "it may have reached the server";
}

TEST_F(Delivery, ALockedDatabaseIsReportedAndTheAttemptStaysCounted)
{
    add(u"a"_s);
    poshost::Database other(database->fileName());
    server.setScript([&](const Request&) {
        other.execute(u"BEGIN IMMEDIATE"_s);
        return Reply();
    });
    EXPECT_THROW(delivery.deliverDue(), BasicException);
    other.execute(u"ROLLBACK"_s);
    EXPECT_EQ(entry(1).attempts, 1);
    EXPECT_EQ(entry(1).stepsDone, 0);
    server.answer({409});
    deliver();
    EXPECT_EQ(entry(1).stepsDone, 1);
}

TEST_F(Delivery, KeepsTheBeginningOfALongRefusal)
{
    add(u"a"_s);
    server.answer({424, QByteArray(100'000, 'x')});
    deliver();
    EXPECT_EQ(queue.show(1)->lastAnswer.size(), 4096);
}

TEST_F(Delivery, KeepsNoHalfNameOfALongRefusal)
{
    add(u"a"_s);
    const QByteArray before = QByteArray("<note>,</note>").repeated(292); // 4,088 bytes
    server.answer({424, before + "<n>Соколова</n>"});
    deliver();
    EXPECT_EQ(queue.show(1)->lastAnswer, QString::fromLatin1(before) + u"<n>"_s);
}

TEST_F(Delivery, WritesNoSecretIntoTheLog)
{
    QVariantMap message = queuedMessage(u"payload-canary"_s, u"Basic canary"_s);
    message[u"urls"_s] = QVariantMap{{u"1"_s, u"http://user:canary@server.test/"_s}};
    for (const int status : {0, 200, 302, 401, 404, 409, 424, 500}) {
        broker.addToQueue(u"orva"_s, message, {});
        server.answer({status, "canary"});
        ::testing::internal::CaptureStderr();
        deliver();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(log, Not(HasSubstr("canary"))) << status;
        EXPECT_EQ(log.empty(), status == 200) << log;
        queue.park(queue.lastAddedId());
        clock.advance(hour);
    }
}

} // namespace
