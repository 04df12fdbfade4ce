// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

#include "deliveryfixture.h"
#include "host/queue/databaseexamination.h"
#include "tests/support/pluginkeys.h"

#include <QStringEncoder>
#include <gmock/gmock.h>
#include <set>

using ::testing::HasSubstr;

namespace {

TEST_F(Delivery, OfAnEmptyQueueDoesNothing)
{
    EXPECT_EQ(deliver(), "");
    EXPECT_FALSE(lastReport.elsewhere);
    EXPECT_FALSE(lastReport.nextAttempt.isValid());
}

TEST_F(Delivery, PostsEachMessageToItsAddressesInOrderAndFirstInFirstOut)
{
    add(u"a"_s);
    add(u"b"_s, u"Basic one"_s, {u"0"_s, u"1"_s, u"2"_s});
    add(u"c"_s, u"Basic two"_s);
    EXPECT_EQ(deliver(), "a1 a2 b0 b1 b2 c1 c2");
    EXPECT_EQ(lastReport.delivered, 3);
    EXPECT_EQ(lastReport.parked, 0);
    EXPECT_EQ(queue.counts().delivered, 3);
    EXPECT_EQ(deliver(), "") << "sent once";
}

TEST_F(Delivery, KeepsASecretNoLongerThanItsLastMessageNeedsIt)
{
    add(u"a"_s, u"Basic one"_s);
    add(u"b"_s, u"Basic two"_s);
    add(u"c"_s, u"Basic three"_s);
    add(u"d"_s, u"Basic two"_s);
    QStringList kept;
    server.setScript([&](const Request& request) {
        poshost::Database other(database->fileName());
        poshost::Statement accounts(other, u"SELECT count(*) FROM queue_accounts"_s);
        accounts.next();
        kept.append(QString::fromUtf8(request.body) + accounts.value(0).toString());
        return Reply();
    });
    EXPECT_EQ(deliver(), "a1 a2 b1 b2 c1 c2 d1 d2");
    EXPECT_EQ(kept, (QStringList{u"a3"_s, u"a3"_s, u"b2"_s, u"b2"_s, u"c2"_s, u"c2"_s, u"d1"_s,
                                 u"d1"_s}));
    poshost::Statement accounts(*database, u"SELECT count(*) FROM queue_accounts"_s);
    ASSERT_TRUE(accounts.next());
    EXPECT_EQ(accounts.value(0).toInt(), 0);
}

TEST_F(Delivery, OrdersAddressesByNumberAndNotByText)
{
    add(u"a"_s, u"Basic one"_s, {u"10"_s, u"9"_s, u"x"_s, u"-1"_s});
    EXPECT_EQ(deliver(), "a9 a10");
}

TEST_F(Delivery, PostsAMessageOfEarlierTimesToItsWholeAddressThoughNobodyIsShownIt)
{
    QVariantMap message = queuedMessage(u"a"_s);
    const QString address = u"http://till:canary@server.test/step1?shop=1"_s;
    message[u"urls"_s] = QVariantMap{{u"1"_s, address}};
    broker.addToQueue(u"orva"_s, message, {});
    EXPECT_EQ(queue.show(1)->addresses, QStringList{u"http://server.test/step1?***"_s});
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(server.requests.first().url, QUrl(address));
    EXPECT_EQ(stateOf(1), done);
}

TEST_F(Delivery, ParksAMessageWithoutAddressesAndGoesOn)
{
    add(u"a"_s, u"Basic one"_s, {});
    add(u"b"_s);
    EXPECT_EQ(deliver(), "b1 b2");
    EXPECT_EQ(stateOf(1), poshost::QueueState::Parked);
    EXPECT_EQ(entry(1).lastError, u"В сообщении нет адресов для отправки"_s);
}

TEST_F(Delivery, SendsUtf8AndSaysSoWhateverTheTextWasReadIn)
{
    add(u"<?xml version='1.0' encoding='windows-1251'?><a>Анна</a>"_s);
    deliver();
    ASSERT_EQ(server.requests.size(), 2);
    for (const Request& request : std::as_const(server.requests)) {
        EXPECT_EQ(request.body, "<?xml version='1.0' encoding='UTF-8'?><a>Анна</a>");
    }
    EXPECT_EQ(queue.show(1)->payload, u"<?xml version='1.0' encoding='windows-1251'?><a>Анна</a>"_s)
        << "kept as it was given";
}

TEST_F(Delivery, KeepsARefusalInTheCharactersThatTheServerMeant)
{
    add(u"a"_s);
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    server.answer({424, QByteArray(encoder(u"Нет такого чека"_s))});
    deliver();
    EXPECT_EQ(queue.show(1)->lastAnswer, u"Нет такого чека"_s);
}

TEST_F(Delivery, UsesTheConfiguredTimeout)
{
    const auto secondsOfNext = [this] {
        add(u"a"_s);
        deliver();
        return server.requests.last().timeoutSeconds;
    };
    const Configured configured("[Orva]\ntimeout = 3\n");
    EXPECT_EQ(secondsOfNext(), 0) << "as long as the client waits by itself";
    const PluginKeys keys(QStringLiteral(ORVA_PLUGIN_SOURCE));
    EXPECT_EQ(secondsOfNext(), 3);
    const Configured nothing("");
    EXPECT_EQ(secondsOfNext(), 10);
}

TEST_F(Delivery, CountsTheAttemptDurablyBeforeItIsSent)
{
    add(u"a"_s);
    QList<int> seen;
    server.setScript([&](const Request&) {
        poshost::Database other(database->fileName());
        const poshost::QueueEntry now = poshost::OutgoingQueue(other).list().first();
        seen.append({now.attempts, now.stepsDone});
        return Reply();
    });
    deliver();
    EXPECT_EQ(seen, QList<int>({1, 0, 2, 1}));
}

TEST_F(Delivery, NeedsOneDurableWriteForEachRequest)
{
    for (int i = 0; i < 5; ++i) {
        add(u"a"_s);
    }
    const auto commits = [this] {
        poshost::Statement statement(*database, u"PRAGMA data_version"_s); // counts others' commits
        return statement.next() ? statement.value(0).toInt() : -1;
    };
    poshost::Database sender(database->fileName());
    poshost::QueueDelivery other(sender, 1);
    std::set<int> versions{commits()};
    server.setScript([&](const Request&) {
        versions.insert(commits());
        return Reply();
    });
    EXPECT_EQ(other.deliverDue().requests, 10);
    versions.insert(commits());
    EXPECT_EQ(versions.size(), 1u + 10u + 1u) << "the first attempt, then one for each request";
}

/// One row of the table of answers for a single message.
struct AnswerRow
{
    int status;
    const char* sent;          ///< in one go
    poshost::QueueState state; ///< of the message afterwards
    qint64 wait;               ///< until the next attempt, 0: none
    const char* othersGet;     ///< what is sent for a second message with another authorization
};

class AnswerTable : public Delivery, public ::testing::WithParamInterface<AnswerRow>
{};

TEST_P(AnswerTable, TheFirstStepsAnswerDecides)
{
    const AnswerRow& row = GetParam();
    add(u"a"_s);
    add(u"b"_s, u"Basic two"_s);
    answerTo(u"a"_s, {row.status, "the server's reason"});
    EXPECT_EQ(deliver(), std::string(row.sent) + row.othersGet);
    EXPECT_EQ(stateOf(1), row.state);
    EXPECT_EQ(entry(1).lastStatus, row.status);
    if (row.wait == 0) {
        EXPECT_FALSE(lastReport.nextAttempt.isValid());
    } else {
        EXPECT_GE(waitInMilliseconds(), row.wait);
        EXPECT_LE(waitInMilliseconds(), row.wait * 5 / 4);
    }
    const bool isParked = row.state == poshost::QueueState::Parked;
    EXPECT_EQ(lastReport.parked, isParked ? 1 : 0);
    EXPECT_EQ(queue.show(1)->lastAnswer, isParked ? u"the server's reason"_s : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Status, AnswerTable,
    ::testing::Values(
        AnswerRow{200, "a1 a2", done, 0, " b1 b2"}, AnswerRow{201, "a1 a2", done, 0, " b1 b2"},
        AnswerRow{204, "a1 a2", done, 0, " b1 b2"}, AnswerRow{0, "a1", waits, second, ""},
        AnswerRow{408, "a1", waits, second, ""}, AnswerRow{425, "a1", waits, second, ""},
        AnswerRow{429, "a1", waits, second, ""}, AnswerRow{500, "a1", waits, second, ""},
        AnswerRow{502, "a1", waits, second, ""}, AnswerRow{599, "a1", waits, second, ""},
        AnswerRow{401, "a1", paused, 5 * minute, " b1 b2"},
        AnswerRow{403, "a1", paused, 5 * minute, " b1 b2"},
        AnswerRow{301, "a1", paused, 5 * minute, ""}, AnswerRow{302, "a1", paused, 5 * minute, ""},
        AnswerRow{404, "a1", paused, 5 * minute, ""}, AnswerRow{405, "a1", paused, 5 * minute, ""},
        AnswerRow{409, "a1", parked, 0, " b1 b2"}, AnswerRow{424, "a1", parked, 0, " b1 b2"},
        AnswerRow{400, "a1", parked, 0, " b1 b2"}, AnswerRow{410, "a1", parked, 0, " b1 b2"},
        AnswerRow{422, "a1", parked, 0, " b1 b2"}),
    [](const auto& row) { return "Is" + std::to_string(row.param.status); });

TEST_F(Delivery, TheExaminationNamesTheFirstOfEachState)
{
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
        add(name, name < u"c"_s ? u"Basic one"_s : u"Basic two"_s);
    }
    server.setScript([](const Request& request) { return Reply{request.body < "c" ? 401 : 409}; });
    EXPECT_EQ(deliver(), "a1 c1 d1");
    add(u"e"_s, u"Basic three"_s);
    add(u"f"_s, u"Basic three"_s);
    const auto found = poshost::DatabaseExamination::of(database->fileName(), 5000);
    ASSERT_TRUE(found.firstPaused && found.firstParked && found.firstWaiting);
    EXPECT_EQ(found.firstPaused->id, 1);
    EXPECT_EQ(found.firstParked->id, 3);
    EXPECT_EQ(found.firstWaiting->id, 5);
}

TEST_F(Delivery, AnAddressThatCannotBeSentToParksTheMessage)
{
    add(u"a"_s);
    add(u"b"_s);
    Reply unusable{0};
    unusable.transportErrorId = u"restAddressError"_s;
    answerTo(u"a"_s, unusable);
    EXPECT_EQ(deliver(), "a1 b1 b2");
    EXPECT_EQ(stateOf(1), parked);
}

TEST_F(Delivery, ACutAnswerIsNoAnswer)
{
    add(u"a"_s);
    Reply cut{200};
    cut.cut = true;
    server.answer(cut);
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(entry(1).stepsDone, 0);
    server.answer({409});
    EXPECT_EQ(deliverThrough(1), "a1 a2;");
}

TEST_F(Delivery, AKnownIdentifierIsDoneWhenTheStepWasAttemptedBefore)
{
    add(u"a"_s);
    server.answer({0});
    deliver();
    server.answer({409});
    EXPECT_EQ(deliverThrough(1), "a1 a2;");
    EXPECT_EQ(entry(1).stepsDone, 1) << "the second step is attempted for the first time";
    EXPECT_EQ(stateOf(1), parked);
    EXPECT_THAT(entry(1).lastError.toStdString(), HasSubstr("уже был обработан"));
}

TEST_F(Delivery, AKnownIdentifierIsDoneWhenTheTransportSentTwice)
{
    add(u"a"_s, u"Basic one"_s, {u"1"_s});
    Reply twice{409};
    twice.sendCount = 2;
    server.answer(twice);
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(stateOf(1), done);
}

TEST_F(Delivery, ADuplicateStaysADuplicateWhenItIsSentAgain)
{
    add(u"a"_s);
    server.answer({409});
    deliver();
    ASSERT_EQ(stateOf(1), parked);
    queue.retry(1);
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(stateOf(1), parked) << "the check would be lost";
    EXPECT_EQ(entry(1).attempts, 2);
}

TEST_F(Delivery, AnAttemptThatWasRefusedMakesNoSuccessOfADuplicate)
{
    for (const int refusal : {401, 403, 400, 424}) {
        add(u"a"_s, u"Basic %1"_s.arg(refusal));
        const qint64 message = queue.lastAddedId();
        server.answer({refusal});
        EXPECT_EQ(deliver(), "a1") << refusal;
        server.answer({409});
        queue.reauthorize(u"orva"_s, u"Basic other than %1"_s.arg(refusal));
        queue.retry(message);
        EXPECT_EQ(deliver(), "a1") << refusal;
        EXPECT_EQ(stateOf(message), parked) << refusal << ": the check would be lost";
        EXPECT_EQ(entry(message).attempts, 2) << refusal;
    }
}

TEST_F(Delivery, ARefusalDoesNotMakeEarlierAttemptsForgotten)
{
    for (const int refusal : {401, 424}) {
        const QList<Reply> answers{{0}, {refusal}, {409}};
        const qint64 message = add(u"a"_s, u"Basic %1"_s.arg(refusal), {u"1"_s});
        for (const Reply& reply : answers) {
            server.answer(reply);
            queue.retry(message);
            EXPECT_EQ(deliver(), "a1") << refusal;
        }
        EXPECT_EQ(stateOf(message), done) << refusal;
    }
}

TEST_F(Delivery, ARefusalOfTheSecondSendingLeavesTheFirstInDoubt)
{
    const qint64 message = add(u"a"_s, u"Basic one"_s, {u"1"_s});
    Reply twice{424};
    twice.sendCount = 2;
    server.answer(twice);
    EXPECT_EQ(deliver(), "a1");
    server.answer({409});
    queue.retry(message);
    EXPECT_EQ(deliver(), "a1");
    EXPECT_EQ(stateOf(message), done);
}

TEST_F(Delivery, AfterACrashBetweenTheStepsGoesOnWithTheSecond)
{
    add(u"a"_s);
    struct Crash
    {};
    server.setScript([](const Request& request) -> Reply {
        if (request.url.path() == u"/step2"_s) {
            throw Crash();
        }
        return {};
    });
    EXPECT_THROW(delivery.deliverDue(), Crash);
    EXPECT_EQ(entry(1).stepsDone, 1);

    poshost::Database reopened(database->fileName());
    poshost::QueueDelivery restarted(reopened, 2);
    server.requests.clear();
    server.answer({409}); // the second step had been booked
    restarted.deliverDue();
    EXPECT_EQ(server.log(), QStringList({u"a -> /step2"_s}));
    EXPECT_EQ(stateOf(1), done);
}

TEST_F(Delivery, WhatIsDeliveredKeepsNoUserOfAnAddress)
{
    add(u"a"_s);
    QVariantMap message = queuedMessage(u"b"_s);
    message[u"urls"_s] = QVariantMap{{u"1"_s, u"http://user:canary@server.test/step1"_s}};
    broker.addToQueue(u"orva"_s, message, {});
    add(u"c"_s);
    EXPECT_EQ(deliver(), "a1 a2 b1 c1 c2");
    poshost::Statement statement(*database, u"SELECT group_concat(urls) FROM queue_bodies"_s);
    ASSERT_TRUE(statement.next());
    const QString left = statement.value(0).toString();
    EXPECT_EQ(left.count(u"server.test"_s), 5) << left.toStdString();
    EXPECT_FALSE(left.contains(u"canary"_s)) << left.toStdString();
}

} // namespace
