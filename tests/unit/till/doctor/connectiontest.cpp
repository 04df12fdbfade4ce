// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

// The way to the server: names, proxies, connections and certificates.

#include "contract/rawserver.h"
#include "tests/support/portreserve.h"
#include "tests/unit/till/doctor/row.h"

#include <memory>

using namespace Qt::StringLiterals;
using tests::Row;
using tests::Scene;

namespace {

/// Everything on the way behind one of its checks.
QStringList behind(const QStringList& checks)
{
    return checks + tests::server();
}

void expectMark(const QMap<QString, QString>& marks, const QString& check, const QString& mark)
{
    EXPECT_EQ(marks.value(check).toStdString(), mark.toStdString()) << check.toStdString();
}

QList<Row> unknownNames()
{
    return {{"a name that nobody has",
             [](Scene& scene) {
                 scene.setAddress(
                     scene.address().replace(u"shop.orva.test"_s, u"nobody.orva.test"_s));
             },
             u"road.name fails"_s, behind({u"road.connection"_s, u"tls."_s})}};
}

QList<Row> unreachableServers()
{
    const auto refusing = std::make_shared<PortReserve>();
    return {
        {"a port that nobody listens at",
         [refusing](Scene& scene) {
             scene.setAddress(u"http://127.0.0.1:%1/"_s.arg(refusing->port()));
         },
         u"road.connection fails"_s, behind({u"tls."_s})},
        {"a server that is down", [](Scene& scene) { scene.stopServer(); },
         u"road.connection fails"_s, behind({u"tls."_s})},
    };
}

const QStringList behindProxy = behind({u"road.name"_s, u"road.connection"_s, u"tls."_s});

QList<Row> unusableProxies()
{
    const auto refusing = std::make_shared<PortReserve>();
    return {
        {"nobody listens",
         [refusing](Scene& scene) {
             scene.set(u"http.proxy"_s, u"\"http://127.0.0.1:%1\""_s.arg(refusing->port()));
         },
         u"road.proxy fails"_s, behindProxy},
        {"a name that nobody has",
         [](Scene& scene) { scene.set(u"http.proxy"_s, u"\"http://nobody.orva.test:3128\""_s); },
         u"road.proxy fails"_s, behindProxy}};
}

QList<Row> unusableSecureProxies()
{
    const auto closing = std::make_shared<RawServer>([](RawServer::Connection& connection) {
        connection.readRequest();
        connection.send(RawServer::answer("407 Proxy Authentication Required"));
    });
    return {{"it wants to know who asks",
             [closing](Scene& scene) {
                 scene.set(u"http.proxy"_s, u"\"http://127.0.0.1:%1\""_s.arg(closing->port()));
             },
             u"road.proxy fails"_s, behindProxy}};
}

QList<Row> certificates()
{
    const QStringList rest = behind({u"tls.expiry"_s});
    const auto validFor = [](int days) {
        return [days](Scene& scene) {
            scene.showCertificate(scene.authority->certify(u"shop.orva.test"_s, days));
        };
    };
    return {{"of an unknown authority",
             [](Scene& scene) {
                 const Authority unknown(scene.elsewhere.file(QString()), u"unknown"_s);
                 scene.showCertificate(unknown.certify(u"shop.orva.test"_s, 90));
             },
             u"tls.trust fails"_s, rest},
            {"for another name",
             [](Scene& scene) {
                 scene.showCertificate(scene.authority->certify(u"elsewhere.test"_s, 90));
             },
             u"tls.trust fails"_s, rest},
            {"a server without any", [](Scene& scene) { scene.showCertificate({}); },
             u"tls.trust fails"_s, rest},
            {"trust in nobody",
             [](Scene& scene) { scene.set(u"http.caFile"_s, u"\"absent.pem\""_s); },
             u"config.http.caFile fails"_s, behind({u"tls."_s})},
            {"expired", validFor(-1), u"tls.expiry fails"_s, tests::server()},
            {"soon expired", validFor(10), u"tls.expiry warning"_s}};
}

} // namespace

QList<tests::Ways> tests::connectionWays()
{
    return {{"namesThatNobodyHas", unknownNames, Scene::Way::Https},
            {"serversThatCannotBeReached", unreachableServers},
            {"proxiesThatCannotBeUsed", unusableProxies},
            {"secureProxiesThatCannotBeUsed", unusableSecureProxies, Scene::Way::Https},
            {"certificatesThatCannotBeTrusted", certificates, Scene::Way::Https}};
}

TEST(Doctor, goesThroughAProxyThatLetsThrough)
{
    RawServer proxy(RawServer::answering(RawServer::answer("424 Failed Dependency")));
    Scene scene;
    scene.setAddress(u"http://localhost:8710/"_s); // the proxy decides what is there
    scene.set(u"http.proxy"_s, u"\"http://till:secret@127.0.0.1:%1\""_s.arg(proxy.port()));
    scene.subject.card.clear();
    const till::doctor::Report report = scene.examine();
    const QMap<QString, QString> marks = Scene::marksOf(report);
    expectMark(marks, u"road.proxy"_s, u"ok"_s);
    expectMark(marks, u"road.name"_s, u"skipped"_s);
    expectMark(marks, u"road.connection"_s, u"skipped"_s);
    expectMark(marks, u"server.endpoint"_s, u"ok"_s);
    EXPECT_EQ(report.count(till::doctor::Mark::Fails), 0) << report.text().toStdString();
    EXPECT_EQ(proxy.requests().size(), 1U);
    EXPECT_FALSE(report.json().contains(u"till:secret"_s));
}
