// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

#include "till/doctor/serverchecks.h"

#include "host/config/keysheet.h"
#include "host/config/knownkeys.h"
#include "host/http/serveraddress.h"
#include "till/doctor/keylines.h"
#include "till/doctor/pluginvisit.h"
#include "till/doctor/report.h"
#include "till/doctor/subject.h"
#include "till/text.h"

#include <QLocale>
#include <QTimeZone>
#include <QUrl>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace till::doctor {
namespace {

using Use = poshost::ConfigKey::Use;

constexpr int success = 200;
constexpr int redirection = 300;
constexpr int unauthorised = 401;
constexpr int forbidden = 403;
constexpr int notFound = 404;
constexpr int notForPosts = 405;
constexpr int proxyUnauthorised = 407;
/// The service's own "already known" and "the data do not agree": only it answers so.
constexpr int conflict = 409;
constexpr int dataDisagree = 424;

constexpr qint64 warnSeconds = 60;
constexpr qint64 failSeconds = 300;

/// Without what it cannot do without, the plug-in would ask nothing, or not as itself.
QStringList neededToAsk()
{
    QStringList ids{u"plugin.ready"_s, u"address.scheme"_s, u"address.slash"_s,
                    u"road.connection"_s, u"tls.expiry"_s};
    for (const poshost::ConfigKey& key : poshost::knownkeys::of(poshost::keysheet::owner())) {
        if (key.isRequired) {
            ids.append(keylines::idOf(key));
        }
    }
    return ids;
}

QString verbose()
{
    return u"orva-till --verbose doctor"_s;
}

bool isService(int status)
{
    return (status >= success && status < redirection) || status == conflict ||
           status == dataDisagree;
}

Finding lookAtAnswer(const std::optional<Exchange>& exchange)
{
    const QString mend = verbose();
    if (!exchange) {
        return Finding::fails(Text::tr("the question does not come to an end in time"), mend);
    }
    if (exchange->requests == 0) {
        return Finding::fails(Text::tr("the plug-in has asked nothing (%1)").arg(exchange->reason),
                              mend);
    }
    if (!exchange->whole) {
        return Finding::fails(exchange->transport, mend);
    }
    return Finding::ok(
        Text::tr("HTTP %1 after %2 ms").arg(exchange->status).arg(exchange->milliseconds));
}

/// What was found, with what the server wrote to it.
QString withWords(const QString& found, const Exchange& exchange)
{
    return exchange.words.isEmpty()
               ? found
               : Text::tr("%1; the server says: %2").arg(found, exchange.words);
}

Finding lookAtCredentials(const Exchange& exchange)
{
    const int status = exchange.status;
    const auto credential = poshost::knownkeys::find(Use::Credential);
    if (status == unauthorised || status == forbidden) {
        return Finding::fails(
            withWords(Text::tr("refused (HTTP %1); user, password or key is wrong").arg(status),
                      exchange),
            credential ? keylines::sampleLine(*credential) : verbose());
    }
    return Finding::ok(Text::tr("accepted"));
}

Finding lookAtEndpoint(const Exchange& exchange, const QUrl& url)
{
    const int status = exchange.status;
    QUrl root;
    root.setScheme(url.scheme());
    root.setHost(url.host());
    root.setPort(url.port());
    root.setPath(u"/"_s);
    const auto key = poshost::knownkeys::find(Use::ServerAddress);
    const QString address =
        key ? keylines::line(*key, u"\"%1\""_s.arg(poshost::serveraddress::shown(root)))
            : verbose();
    if (isService(status)) {
        return Finding::ok(Text::tr("the loyalty service answers"));
    }
    if (status < success + 200 || status == notFound || status == notForPosts) {
        return Finding::fails(
            withWords(Text::tr("HTTP %1: the loyalty service is not at this address").arg(status),
                      exchange),
            address);
    }
    if (status == proxyUnauthorised) {
        return Finding::fails(Text::tr("the proxy wants credentials (HTTP %1)").arg(status),
                              u"[http] proxy = \"http://user:password@proxy.example.com:3128\""_s);
    }
    return Finding::fails(
        withWords(Text::tr("HTTP %1: the server cannot answer a pre-check").arg(status), exchange),
        verbose());
}

Finding lookAtPrecheck(const Exchange& exchange, const QString& card)
{
    const bool isAnswer = exchange.status < redirection;
    if (isAnswer && exchange.accepted) {
        return Finding::ok(Text::tr("the plug-in understands the answer"));
    }
    const QString mend = u"orva-till --verbose doctor --card NUMBER"_s;
    if (isAnswer) {
        return Finding::fails(
            Text::tr("the plug-in does not understand the answer (%1)").arg(exchange.reason), mend);
    }
    if (card.isEmpty()) {
        return Finding::notNeeded(
            Text::tr("no card was named; \"orva-till doctor --card NUMBER\" asks about one"));
    }
    return Finding::fails(
        withWords(Text::tr("the server refuses the card (HTTP %1)").arg(exchange.status), exchange),
        mend);
}

Finding lookAtClock(const Exchange& exchange)
{
    QDateTime server = QLocale::c().toDateTime(exchange.date, u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s);
    server.setTimeZone(QTimeZone::utc());
    if (!server.isValid()) {
        return Finding::notNeeded(Text::tr("the server does not tell its time"));
    }
    const qint64 ahead = server.secsTo(exchange.answeredAt);
    const QString mend = u"timedatectl set-ntp true"_s;
    const QString text = ahead < 0 ? Text::tr("%1 s behind the server's").arg(-ahead)
                                   : Text::tr("%1 s ahead of the server's").arg(ahead);
    if (std::abs(ahead) > failSeconds) {
        return Finding::fails(text, mend);
    }
    return std::abs(ahead) > warnSeconds ? Finding::warning(text, mend) : Finding::ok(text);
}

} // namespace

bool serverchecks::mayAsk(const Report& report)
{
    return report.isClear(neededToAsk());
}

void serverchecks::check(Report& report, const Subject& subject,
                         const std::optional<Exchange>& exchange)
{
    const QString answer = u"server.answer"_s;
    const QString credentials = u"server.credentials"_s;
    const QString endpoint = u"server.endpoint"_s;
    report.check(answer, Text::tr("Server's answer"), neededToAsk(),
                 [&] { return lookAtAnswer(exchange); });
    report.check(u"clock"_s, Text::tr("Till's clock"), {answer},
                 [&] { return lookAtClock(*exchange); });
    report.check(credentials, Text::tr("Credentials"), {answer},
                 [&] { return lookAtCredentials(*exchange); });
    report.check(endpoint, Text::tr("Service"), {credentials},
                 [&] { return lookAtEndpoint(*exchange, QUrl(subject.serverAddress())); });
    report.check(u"server.precheck"_s, Text::tr("Pre-check"), {endpoint},
                 [&] { return lookAtPrecheck(*exchange, subject.card); });
}

} // namespace till::doctor
