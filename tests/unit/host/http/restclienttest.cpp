// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

#include "host/services/restclient.h"
#include "contract/rawserver.h"
#include "tests/support/configured.h"

#include <QDeadlineTimer>
#include <barrier>
#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const QHash<QString, QString> xmlHeaders{{u"Content-Type"_s, u"application/xml"_s},
                                         {u"Accept"_s, u"application/xml"_s},
                                         {u"Authorization"_s, u"Basic dTpw"_s}};

std::string lower(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(c));
    }
    return text;
}

TEST(RestClient, BeforeAPostAnswersZeroAndEmpty)
{
    RestClient client;
    EXPECT_EQ(client.getError(), 0);
    EXPECT_EQ(client.getHttpStatusCode(), 0);
    EXPECT_EQ(client.getSendCount(), 0);
    EXPECT_TRUE(client.getErrorText().isEmpty());
    EXPECT_TRUE(client.getResponse().isEmpty());
    EXPECT_TRUE(client.getResponseHeader(u"Retry-After"_s).isEmpty());
}

TEST(RestClient, PostsBodyAndHeadersAndReadsTheAnswer)
{
    RawServer server(RawServer::answering(RawServer::answer("200 OK", "<ok>да</ok>")));
    RestClient client;
    client.post(server.url(), "<RawCheck/>", xmlHeaders);

    EXPECT_EQ(client.getError(), 0) << client.getErrorText().ru().toStdString();
    EXPECT_EQ(client.getHttpStatusCode(), 200);
    EXPECT_EQ(client.getResponse(), "<ok>да</ok>");
    EXPECT_TRUE(client.getErrorText().isEmpty());
    EXPECT_EQ(client.getSendCount(), 1);
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests().front();
    EXPECT_TRUE(request.starts_with("POST /api/1.x/precheck HTTP/1.1\r\n")) << request;
    EXPECT_TRUE(request.ends_with("\r\n\r\n<RawCheck/>")) << request;
    EXPECT_THAT(request, HasSubstr("\r\nContent-Type: application/xml\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nAccept: application/xml\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nAuthorization: Basic dTpw\r\n"));
}

TEST(RestClient, SendsALargeBodyWithoutExpectHeader)
{
    RawServer server(RawServer::answering(RawServer::answer("200 OK")));
    const QByteArray body(3 * 1024 * 1024, 'x');
    RestClient client;
    client.post(server.url(), body, xmlHeaders);

    EXPECT_EQ(client.getError(), 0);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_THAT(lower(server.requests().front().substr(0, 1000)), Not(HasSubstr("expect")));
    EXPECT_TRUE(server.requests().front().ends_with(body.toStdString()));
}

TEST(RestClient, SendsOnlyTheHeadersGiven)
{
    RawServer server(RawServer::answering(RawServer::answer("200 OK")));
    RestClient client;
    client.post(server.url(), "body", {{u"X-Empty"_s, QString()}});

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_THAT(server.requests().front(), HasSubstr("\r\nX-Empty:"));
    EXPECT_THAT(lower(server.requests().front()), Not(HasSubstr("content-type")));
}

TEST(RestClient, DoesNotFollowARedirect)
{
    RawServer target(RawServer::answering(RawServer::answer("200 OK", "elsewhere")));
    const std::string location = "Location: " + target.url().toString().toStdString() + "\r\n";
    for (const char* status : {"301 Moved", "302 Found", "307 Temporary", "308 Permanent"}) {
        RawServer server(RawServer::answering(RawServer::answer(status, "moved", location)));
        RestClient client;
        client.post(server.url(), "body", xmlHeaders);
        EXPECT_EQ(client.getHttpStatusCode(), std::stoi(status));
        EXPECT_EQ(client.getError(), 0) << "a status below 400 is no error";
        EXPECT_EQ(client.getResponse(), "moved");
    }
    EXPECT_EQ(target.connections(), 0);
}

TEST(RestClient, ReportsAStatusFrom400UpAsErrorAndKeepsTheBody)
{
    for (const int status : {400, 401, 404, 409, 424, 429, 500, 503, 599}) {
        RawServer server(RawServer::answering(
            RawServer::answer(std::to_string(status) + " Status", "the reason")));
        RestClient client;
        client.post(server.url(), "body", xmlHeaders);
        EXPECT_GT(client.getError(), 0) << status;
        EXPECT_EQ(client.getHttpStatusCode(), status);
        EXPECT_EQ(client.getErrorText().id(), u"restHttpStatus"_s);
        EXPECT_THAT(client.getErrorText().ru().toStdString(), HasSubstr(std::to_string(status)));
        EXPECT_EQ(client.getResponse(), "the reason");
    }
}

TEST(RestClient, ReadsAnswerHeadersByCaseInsensitiveName)
{
    RawServer server([](RawServer::Connection& connection) {
        while (connection.readRequest()) {
            connection.send("HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n");
            connection.send(RawServer::answer(
                "503 Busy", "", "Retry-After:  17 \r\nX-Twice: first\r\nx-twice: last\r\n"));
        }
    });
    RestClient client;
    client.post(server.url(), "body", xmlHeaders);
    EXPECT_EQ(client.getResponseHeader(u"retry-after"_s), u"17"_s);
    EXPECT_EQ(client.getResponseHeader(u"RETRY-AFTER"_s), u"17"_s);
    EXPECT_EQ(client.getResponseHeader(u"X-Twice"_s), u"last"_s);
    EXPECT_EQ(client.getResponseHeader(u"X-Interim"_s), QString());
    EXPECT_EQ(client.getResponseHeader(u"X-Absent"_s), QString());
}

TEST(RestClient, ASecondPostForgetsTheFirst)
{
    RawServer server(
        RawServer::answering(RawServer::answer("424 Failed", "reason", "Retry-After: 5\r\n")));
    RestClient client;
    client.post(server.url(), "body", xmlHeaders);
    ASSERT_EQ(client.getHttpStatusCode(), 424);
    client.post(QUrl(), "body", xmlHeaders);
    EXPECT_EQ(client.getHttpStatusCode(), 0);
    EXPECT_EQ(client.getSendCount(), 0);
    EXPECT_TRUE(client.getResponse().isEmpty());
    EXPECT_TRUE(client.getResponseHeader(u"Retry-After"_s).isEmpty());
}

TEST(RestClient, TakesNothingThatNobodyAskedForAsTheNextAnswer)
{
    std::barrier answered(2);
    std::barrier sentMore(2);
    std::atomic<int> connections = 0;
    RawServer server([&](RawServer::Connection& connection) {
        if (connections++ == 0 && connection.readRequest()) {
            connection.send(RawServer::answer("200 OK", "one"));
            answered.arrive_and_wait();
            connection.send(RawServer::answer("200 OK", "one again"));
            sentMore.arrive_and_wait();
        }
        RawServer::answering(RawServer::answer("200 OK", "two"))(connection);
    });
    RestClient client;
    client.post(server.url(), "body", {});
    EXPECT_EQ(client.getResponse(), "one");
    answered.arrive_and_wait();
    sentMore.arrive_and_wait();
    for (int i = 0; i < 2; ++i) {
        RestClient next;
        next.post(server.url(), "body", {});
        EXPECT_EQ(next.getError(), 0) << next.getErrorText().ru().toStdString();
        EXPECT_EQ(next.getResponse(), "two");
        EXPECT_EQ(next.getSendCount(), 1);
    }
    EXPECT_EQ(server.connections(), 2);
}

TEST(RestClient, RefusesAnAddressThatCannotBeUsed)
{
    const QString addresses[] = {u""_s,
                                 u"api/1.x/precheck"_s,
                                 u"http://"_s,
                                 u"http:///path"_s,
                                 u"ftp://host/file"_s,
                                 u"file:///etc/hostname"_s,
                                 u"http://host:99999/"_s,
                                 u"http://user:secret@host:port/"_s};
    for (const QString& address : addresses) {
        RestClient client;
        client.post(QUrl(address), "body", xmlHeaders);
        EXPECT_GT(client.getError(), 0) << address.toStdString();
        EXPECT_EQ(client.getErrorText().id(), u"restAddressError"_s) << address.toStdString();
        EXPECT_THAT(client.getErrorText().ru().toStdString(), Not(HasSubstr("secret")));
        EXPECT_EQ(client.getSendCount(), 0);
    }
    QUrl pathWithoutSlash(u"http://host"_s);
    pathWithoutSlash.setPath(u"api/1.x/precheck"_s, QUrl::DecodedMode);
    RestClient client;
    client.post(pathWithoutSlash, "body", xmlHeaders);
    EXPECT_EQ(client.getErrorText().id(), u"restAddressError"_s);
}

TEST(RestClient, RefusesAHeaderThatWouldForgeAnother)
{
    RawServer server(RawServer::answering(RawServer::answer("200 OK")));
    const QHash<QString, QString> forged[] = {{{u"X-A"_s, u"secret\r\nX-B: 1"_s}},
                                              {{u"X-A\nX-B: 1\nX-C"_s, u"v"_s}},
                                              {{QString(), u"v"_s}}};
    for (const auto& headers : forged) {
        RestClient client;
        client.post(server.url(), "body", headers);
        EXPECT_GT(client.getError(), 0);
        EXPECT_EQ(client.getErrorText().id(), u"restHeaderError"_s);
        EXPECT_THAT(client.getErrorText().ru().toStdString(), Not(HasSubstr("secret")));
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST(RestClient, UsesUserInformationOfTheAddressAndNeverShowsIt)
{
    RawServer server(RawServer::answering(RawServer::answer("500 Broken")));
    QUrl url = server.url();
    url.setUserInfo(u"cashier:canary"_s);
    RestClient client;
    client.post(url, "body", {});
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_THAT(server.requests().front(),
                HasSubstr("Authorization: Basic Y2FzaGllcjpjYW5hcnk=\r\n"));
    EXPECT_THAT(client.getErrorText().ru().toStdString(), Not(HasSubstr("canary")));
    EXPECT_THAT(client.getErrorText().ru().toStdString(), HasSubstr("127.0.0.1"));
}

TEST(RestClient, OneThreadUsesOneConnection)
{
    RawServer server(RawServer::answering(RawServer::answer("200 OK", "answer")));
    for (int i = 0; i < 100; ++i) {
        RestClient client;
        client.post(server.url(), "body", xmlHeaders);
        ASSERT_EQ(client.getError(), 0) << i;
    }
    EXPECT_EQ(server.requests().size(), 100u);
    EXPECT_EQ(server.connections(), 1);
}

std::vector<std::unique_ptr<RawServer>> manyServers(size_t count)
{
    std::vector<std::unique_ptr<RawServer>> servers(count);
    for (auto& server : servers) {
        server = std::make_unique<RawServer>(
            RawServer::answering(RawServer::answer("200 OK", "answer")));
    }
    return servers;
}

void postTo(const RawServer& server)
{
    RestClient client;
    client.post(server.url(), "body", {});
    ASSERT_EQ(client.getError(), 0) << client.getErrorText().ru().toStdString();
}

TEST(RestClient, ManyServersKeepTheirConnections)
{
    constexpr int rounds = 5;
    const auto servers = manyServers(16);
    for (int round = 0; round < rounds; ++round) {
        for (const auto& server : servers) {
            postTo(*server);
        }
    }
    for (const auto& server : servers) {
        EXPECT_EQ(server->requests().size(), size_t(rounds));
        EXPECT_EQ(server->connections(), 1);
    }
}

TEST(RestClient, TheConnectionUsedLastIsKeptHoweverManyServersWereUsed)
{
    constexpr int rounds = 5;
    const auto servers = manyServers(40);
    for (int round = 1; round <= rounds; ++round) {
        for (const auto& server : servers) {
            postTo(*server);
            postTo(*server);
            EXPECT_LE(server->connections(), round) << "the second request opened a connection";
        }
    }
}

TEST(RestClient, ConnectionsGivenUpAreClosed)
{
    constexpr size_t most = 16;
    std::atomic<int> open = 0;
    const RawServer::Handler counting = [&open](RawServer::Connection& connection) {
        ++open;
        RawServer::answering(RawServer::answer("200 OK"))(connection);
        --open;
    };
    std::vector<std::unique_ptr<RawServer>> servers;
    for (size_t i = 0; i < 2 * most; ++i) {
        servers.push_back(std::make_unique<RawServer>(counting));
        postTo(*servers.back());
    }
    QDeadlineTimer deadline(std::chrono::seconds(10)); // the servers hear of it a little later
    while (open > int(most) && !deadline.hasExpired()) {
        std::this_thread::yield();
    }
    EXPECT_EQ(open, int(most));
}

TEST(RestClient, TwoThreadsUseTwoConnections)
{
    std::barrier bothAreIn(2);
    std::atomic<bool> met = false;
    RawServer server([&](RawServer::Connection& connection) {
        while (connection.readRequest()) {
            if (!met) { // the first two requests are answered only when both have come
                bothAreIn.arrive_and_wait();
                met = true;
            }
            connection.send(RawServer::answer("200 OK", "answer"));
        }
    });
    std::atomic<int> failures = 0;
    const auto work = [&] {
        for (int i = 0; i < 100; ++i) {
            RestClient client;
            client.post(server.url(), "body", xmlHeaders);
            failures += client.getError() == 0 ? 0 : 1;
        }
    };
    std::thread one(work);
    std::thread two(work);
    one.join();
    two.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(server.requests().size(), 200u);
    EXPECT_EQ(server.connections(), 2);
}

TEST(RestClient, CountsARequestSentAgainOnANewConnection)
{
    // the first connection takes the second request and closes without an answer, as a server does
    // that was about to end an idle connection
    RawServer server(
        [number = std::make_shared<std::atomic<int>>(0)](RawServer::Connection& connection) {
            const bool isFirst = (*number)++ == 0;
            int served = 0;
            while (connection.readRequest()) {
                if (isFirst && ++served == 2) {
                    return;
                }
                connection.send(RawServer::answer("200 OK"));
            }
        });
    RestClient client;
    client.post(server.url(), "one", xmlHeaders);
    ASSERT_EQ(client.getSendCount(), 1);
    client.post(server.url(), "two", xmlHeaders);
    EXPECT_EQ(client.getError(), 0);
    EXPECT_EQ(client.getSendCount(), 2);
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST(RestClient, IgnoresTheEnvironmentsProxy)
{
    RawServer proxy(RawServer::answering(RawServer::answer("502 Proxy")));
    RawServer server(RawServer::answering(RawServer::answer("200 OK")));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(proxy.port());
    const char* const names[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char* name : names) {
        qputenv(name, address);
    }
    RestClient client;
    client.post(server.url(), "body", xmlHeaders);
    for (const char* name : names) {
        qunsetenv(name);
    }
    EXPECT_EQ(client.getHttpStatusCode(), 200);
    EXPECT_EQ(proxy.connections(), 0);
}

TEST(RestClient, UsesTheConfiguredProxyWhateverTheEnvironmentExcepts)
{
    RawServer proxy(RawServer::answering(RawServer::answer("200 OK", "by proxy")));
    const Configured configured(
        "[http]\nproxy = \"http://127.0.0.1:" + QByteArray::number(proxy.port()) + "\"\n");
    qputenv("no_proxy", "*");
    RestClient client;
    client.post(QUrl(u"http://loyalty.invalid/api"_s), "body", xmlHeaders);
    qunsetenv("no_proxy");
    EXPECT_EQ(client.getResponse(), "by proxy") << client.getErrorText().ru().toStdString();
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(proxy.requests().front().starts_with("POST http://loyalty.invalid/api HTTP/1.1"));
}

TEST(RestClient, AbortEndsARequestUnderWay)
{
    std::atomic<bool> arrived = false;
    RawServer server([&arrived](RawServer::Connection& connection) {
        connection.readRequest();
        arrived = true;
        arrived.notify_all();
        connection.hang();
    });
    RestClient client;
    client.setTimeout(60);
    std::thread aborter([&] {
        arrived.wait(false);
        client.abort();
    });
    client.post(server.url(), "body", xmlHeaders);
    aborter.join();
    EXPECT_GT(client.getError(), 0);
    EXPECT_EQ(client.getHttpStatusCode(), 0);
}

} // namespace
