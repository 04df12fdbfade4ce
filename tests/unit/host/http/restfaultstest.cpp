// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

#include "contract/rawserver.h"
#include "host/services/restclient.h"
#include "tests/support/configured.h"

#include <QElapsedTimer>
#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using ::testing::HasSubstr;

namespace {

constexpr int timeoutSeconds = 1;
constexpr int timeoutAndABit = 1500;

/// More than the system takes for a server that does not read. To send it takes a busy machine most
/// of the time-out, so only what answers nothing is sent so much.
constexpr qsizetype muchBytes = 8 * 1024 * 1024;

/// What a server may do to a request, and the status that is readable afterwards.
struct Fault
{
    const char* name;
    RawServer::Handler handler;
    int status = 0;
    const char* text = "";
    qsizetype bodyBytes = 1000;
};

void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

void drip(RawServer::Connection& connection, std::string_view bytes)
{
    for (const char byte : bytes) {
        if (!connection.pause(30)) {
            return;
        }
        connection.send({&byte, 1});
    }
    connection.hang();
}

RawServer::Handler afterRequest(const std::string& bytes, bool hang)
{
    return [bytes, hang](RawServer::Connection& connection) {
        if (connection.readRequest()) {
            connection.send(bytes);
        }
        if (hang) {
            connection.hang();
        }
    };
}

std::vector<Fault> faults()
{
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n";
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const char* const late = "нет ответа за отведённое время";
    const char* const cut = "ответ пришёл не целиком";
    const char* const garbled = "не по протоколу HTTP";
    return {
        {"HangsBeforeHeaders", afterRequest("", true), 0, late, muchBytes},
        {"HangsInHeaders", afterRequest("HTTP/1.1 200 OK\r\nConte", true), 200, late},
        {"HangsAfterHeaders", afterRequest(head, true), 200, late},
        {"HangsInBody", afterRequest(head + "12345", true), 200, late},
        {"HangsAfter100Continue", afterRequest("HTTP/1.1 100 Continue\r\n\r\n", true), 0, late},
        {"DripsHeaders",
         [](RawServer::Connection& connection) {
             connection.readRequest();
             drip(connection, "HTTP/1.1 200 OK\r\nX-Long: " + std::string(500, 'x'));
         },
         200, late},
        {"DripsBody",
         [](RawServer::Connection& connection) {
             connection.readRequest();
             connection.send("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n");
             drip(connection, std::string(500, 'x'));
         },
         200, late},
        {"NeverReads", [](RawServer::Connection& connection) { connection.pause(60'000); }, 0, late,
         muchBytes},
        {"ClosesAtOnce", [](RawServer::Connection&) {}, 0, "соединение", muchBytes},
        {"ClosesWithoutAnswer", afterRequest("", false), 0, "закрыто без ответа"},
        {"CutsHeaders", afterRequest("HTTP/1.1 200 OK\r\nContent-Le", false), 200, cut},
        {"CutsAfterAHeader", afterRequest("HTTP/1.1 200 OK\r\nX-A: b\r\n", false), 200, cut},
        {"CutsBody", afterRequest(head + "12345", false), 200, cut},
        {"CutsBodyOfAnErrorStatus",
         afterRequest("HTTP/1.1 424 Failed\r\nContent-Length: 10\r\n\r\n12345", false), 424, cut},
        {"CutsChunk", afterRequest(chunked + "A\r\n12345", false), 200, cut},
        {"CutsBeforeLastChunk", afterRequest(chunked + "5\r\n12345\r\n", false), 200, cut},
        {"GarblesChunkLength", afterRequest(chunked + "zz\r\n12345\r\n0\r\n\r\n", false), 200, ""},
        {"SendsGarbage", afterRequest("\x16\x03\x01garbage\r\n\r\n", false), 0, garbled},
        {"SendsABareBody", afterRequest("<ok/>", false), 0, garbled},
        {"SendsANegativeLength",
         afterRequest("HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n12345", true), 200, ""},
        {"SendsALongerLength",
         afterRequest("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n12345", false), 200, cut},
        {"SendsEndlessHeaders",
         [](RawServer::Connection& connection) {
             connection.readRequest();
             connection.send("HTTP/1.1 200 OK\r\n");
             for (int i = 0; i < 10'000; ++i) {
                 connection.send("X-" + std::to_string(i) + ": " + std::string(100, 'x') + "\r\n");
             }
             connection.hang();
         },
         200, "больше допустимых"},
    };
}

class RestFaults : public ::testing::TestWithParam<Fault>
{};

TEST_P(RestFaults, IsAFailureWithinTheTimeout)
{
    RawServer server(GetParam().handler);
    RestClient client;
    client.setTimeout(timeoutSeconds);
    QElapsedTimer clock;
    clock.start();
    client.post(server.url(), QByteArray(GetParam().bodyBytes, 'x'), {});
    EXPECT_LE(clock.elapsed(), timeoutAndABit);

    EXPECT_GT(client.getError(), 0);
    EXPECT_EQ(client.getErrorText().id(), u"restTransportError"_s);
    EXPECT_EQ(client.getHttpStatusCode(), GetParam().status);
    EXPECT_TRUE(client.getResponse().isEmpty());
    EXPECT_THAT(client.getErrorText().ru().toStdString(), HasSubstr(GetParam().text));
    EXPECT_THAT(client.getErrorText().ru().toStdString(), HasSubstr("Сервер 127.0.0.1: "));
}

TEST_P(RestFaults, LeavesTheNextRequestUnharmed)
{
    std::atomic<int> connections = 0;
    const RawServer::Handler faulty = GetParam().handler;
    RawServer server([&](RawServer::Connection& connection) {
        if (connections++ == 0) {
            faulty(connection);
        } else {
            RawServer::answering(RawServer::answer("200 OK", "fine"))(connection);
        }
    });
    RestClient first;
    first.setTimeout(timeoutSeconds);
    first.post(server.url(), "body", {});
    EXPECT_GT(first.getError(), 0);
    RestClient second;
    second.post(server.url(), "body", {});
    EXPECT_EQ(second.getError(), 0) << second.getErrorText().ru().toStdString();
    EXPECT_EQ(second.getResponse(), "fine");
}

INSTANTIATE_TEST_SUITE_P(Server, RestFaults, ::testing::ValuesIn(faults()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RestText, NamesAStatusThatEndsNoRequest)
{
    const std::string head = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n";
    for (const std::string end : {"\r\n", "Content-Length: 2\r\n\r\n{}", "\r\nanything"}) {
        for (const bool hang : {false, true}) {
            RawServer server(afterRequest(head + end, hang));
            RestClient client;
            client.setTimeout(timeoutSeconds);
            client.post(server.url(), "body", {});
            EXPECT_GT(client.getError(), 0) << end << hang;
            EXPECT_EQ(client.getErrorText().id(), u"restTransportError"_s);
            EXPECT_EQ(client.getHttpStatusCode(), 0);
            EXPECT_EQ(client.getErrorText().ru().toStdString(),
                      "Сервер 127.0.0.1: ответ HTTP 101 не завершает запрос")
                << end << hang;
        }
    }
}

TEST(RestText, SaysOfHeadersThatTheyAreTooLongAndNotThatMemoryRanOut)
{
    const QString said =
        u"Сервер 127.0.0.1: заголовки ответа больше допустимых 256 КиБ или один из них длиннее "
        "100 КиБ"_s;
    for (const int bytes : {150'000, 300'000}) { // one endless header
        RawServer server(afterRequest("HTTP/1.1 200 OK\r\nX: " + std::string(bytes, 'x'), true));
        RestClient client;
        client.setTimeout(timeoutSeconds);
        client.post(server.url(), "body", {});
        EXPECT_EQ(client.getErrorText().ru(), said) << bytes;
    }
    std::string many;
    for (int i = 0; i < 3000; ++i) {
        many += "X: " + std::string(100, 'x') + "\r\n";
    }
    RawServer server(afterRequest("HTTP/1.1 200 OK\r\n" + many + "\r\n", false));
    RestClient client;
    client.post(server.url(), "body", {});
    EXPECT_EQ(client.getErrorText().ru(), said);
}

TEST(RestText, NamesTheProxyWhereTheProxyIsTheTrouble)
{
    int port = 0;
    {
        RawServer proxy(RawServer::answering(RawServer::answer("407 Who are you")));
        port = proxy.port();
        const Configured configured(
            "[http]\nproxy = \"http://127.0.0.1:" + QByteArray::number(port) + "\"\n");
        RestClient client;
        client.post(QUrl(u"https://loyalty.invalid/"_s), "body", {});
        EXPECT_EQ(client.getErrorText().ru(), u"Сервер loyalty.invalid: прокси не пропускает "
                                              "(HTTP 407), проверьте http.proxy"_s);
    }
    const Configured configured("[http]\nproxy = \"http://127.0.0.1:" + QByteArray::number(port) +
                                "\"\n");
    RestClient client;
    client.post(QUrl(u"http://loyalty.invalid/"_s), "body", {});
    EXPECT_EQ(client.getErrorText().ru(), u"Сервер loyalty.invalid: нет соединения с прокси "
                                          "(Connection refused), проверьте http.proxy"_s);
}

TEST(RestTimeout, ARefusedConnectionFailsAtOnceAndSaysSo)
{
    int port = 0;
    {
        const RawServer gone([](RawServer::Connection&) {});
        port = gone.port();
    }
    RestClient client;
    QElapsedTimer clock;
    clock.start();
    client.post(QUrl(u"http://127.0.0.1:%1/"_s.arg(port)), "body", {});
    EXPECT_LE(clock.elapsed(), timeoutAndABit);
    EXPECT_GT(client.getError(), 0);
    EXPECT_EQ(client.getSendCount(), 0);
    EXPECT_THAT(client.getErrorText().ru().toStdString(), HasSubstr("нет соединения ("));
}

TEST(RestTimeout, AnUnknownHostIsNamed)
{
    RestClient client;
    client.post(QUrl(u"http://user:canary@no-such-host.invalid/"_s), "body", {});
    EXPECT_GT(client.getError(), 0);
    EXPECT_EQ(client.getErrorText().ru(),
              u"Сервер no-such-host.invalid: имя не найдено, проверьте адрес и сеть"_s);
}

TEST(RestTimeout, ZeroAndLessMeanTenSeconds)
{
    // answered after more than the smallest time-out there is, so 0 was neither "at once" nor 1 s
    RawServer server([](RawServer::Connection& connection) {
        if (connection.readRequest() && connection.pause(1500)) {
            connection.send(RawServer::answer("200 OK", "late"));
        }
    });
    for (const int seconds : {0, -1}) {
        RestClient client;
        client.setTimeout(seconds);
        client.post(server.url(), "body", {});
        EXPECT_EQ(client.getResponse(), "late") << seconds;
    }
    RawServer silent([](RawServer::Connection& connection) { connection.hang(); });
    RestClient client;
    client.setTimeout(0);
    QElapsedTimer clock;
    clock.start();
    client.post(silent.url(), "body", {});
    EXPECT_GE(clock.elapsed(), 9'900);
    EXPECT_LE(clock.elapsed(), 10'500);
}

TEST(RestTimeout, TheLargestNumberIsNotAnOverflow)
{
    RawServer server(RawServer::answering(RawServer::answer("200 OK")));
    RestClient client;
    client.setTimeout(std::numeric_limits<int>::max());
    client.post(server.url(), "body", {});
    EXPECT_EQ(client.getError(), 0) << client.getErrorText().ru().toStdString();
}

TEST(RestAnswerSize, TheConfiguredLimitIsAllowedAndOneByteMoreIsNot)
{
    const Configured configured("[http]\nmaxAnswerBytes = 1000\n");
    for (const bool chunked : {false, true}) {
        for (const size_t size : {1000u, 1001u}) {
            const std::string body(size, 'x');
            RawServer server(RawServer::answering(
                chunked ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                              std::string(size == 1000 ? "3E8" : "3E9") + "\r\n" + body +
                              "\r\n0\r\n\r\n"
                        : RawServer::answer("200 OK", body)));
            RestClient client;
            client.post(server.url(), "body", {});
            EXPECT_EQ(client.getError() > 0, size > 1000) << size << chunked;
            EXPECT_EQ(client.getResponse().size(), size > 1000 ? 0 : 1000) << size << chunked;
        }
    }
}

TEST(RestAnswerSize, WithoutConfigurationTheLimitIs16Mebibytes)
{
    constexpr size_t limit = 8 * 1024 * 1024;
    for (const size_t size : {limit, limit + 1}) {
        RawServer server(RawServer::answering(RawServer::answer("200 OK", std::string(size, 'x'))));
        RestClient client;
        client.post(server.url(), "body", {});
        EXPECT_EQ(client.getError() > 0, size > limit);
        if (size > limit) {
            EXPECT_THAT(client.getErrorText().ru().toStdString(), HasSubstr("8388608"));
        }
    }
}

} // namespace
