// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

// The drop-in for the logging library.

#include "tests/unit/client/printers.h"

#include "tests/support/logcapture.h"

#include <gtest/gtest.h>
#include <log4qt/logger.h>
#include <log4qt/logmanager.h>

using namespace Qt::StringLiterals;
using Log4Qt::LogManager;
using tests::debugLine;
using tests::errorLine;
using tests::infoLine;
using tests::LogCapture;
using tests::LogLine;

namespace {

/// What the logger "orva" writes of a text.
QString shown(const QString& text)
{
    const LogCapture log;
    LogManager::logger(u"orva"_s)->info(text);
    return log.lines().size() == 1 ? log.lines().constFirst().text : u"not one line"_s;
}

} // namespace

TEST(Logger, isOneForEachName)
{
    EXPECT_EQ(LogManager::logger(u"orva"_s), LogManager::logger(u"orva"_s));
    EXPECT_NE(LogManager::logger(u"orva"_s), LogManager::logger(u"other"_s));
    EXPECT_EQ(LogManager::logger(u"касса"_s)->name(), u"касса"_s);
}

TEST(Logger, writesOneUnquotedLineOfTheLevel)
{
    const LogCapture log;
    const auto* const logger = LogManager::logger(u"orva"_s);
    logger->debug(u"a \"b\""_s);
    logger->info(u"слово"_s);
    logger->error(QString());
    EXPECT_EQ(log.lines(), (QList<LogLine>{debugLine(u"a \"b\""_s), infoLine(u"слово"_s),
                                           errorLine(QString())}));
}

TEST(Logger, putsItsArgumentsInOneAfterAnother)
{
    const LogCapture log;
    const auto* const logger = LogManager::logger(u"orva"_s);
    logger->debug(u"%1, %2"_s, u"a"_s, u"b"_s);
    logger->info(u"%2, %1"_s, u"%2"_s, u"b"_s);
    logger->error(u"%1 without arguments"_s);
    EXPECT_EQ(log.lines(), (QList<LogLine>{debugLine(u"a, b"_s), infoLine(u"b, b"_s),
                                           errorLine(u"%1 without arguments"_s)}));
}

TEST(Logger, writesNothingOfALevelThatIsOff)
{
    const LogCapture log;
    const auto* const logger = LogManager::logger(u"orva"_s);
    QLoggingCategory::setFilterRules(u"orva.debug=false\norva.info=true\norva.critical=false"_s);
    logger->debug(u"debug"_s);
    logger->info(u"info"_s);
    logger->error(u"error"_s);
    EXPECT_EQ(log.lines(), QList<LogLine>{infoLine(u"info"_s)});
}

TEST(Logger, namesItsCategoryAndNoPlaceInTheSource)
{
    static QString place;
    QLoggingCategory::setFilterRules(u"other.info=true"_s);
    const auto before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString&) {
            place = u"%1 %2 %3:%4"_s
                        .arg(QLatin1StringView(context.category),
                             QLatin1StringView(context.function), QLatin1StringView(context.file))
                        .arg(context.line);
        });
    LogManager::logger(u"other"_s)->info(u"text"_s);
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(place, u"other  :0"_s);
}

TEST(Logger, hidesWhoStandsInAnAddress)
{
    EXPECT_EQ(shown(u"http://till:secret@loyalty.example/"_s), u"http://***@loyalty.example/"_s);
    EXPECT_EQ(shown(u"to https://till@a.example and ftp://u:p@w@b.example"_s),
              u"to https://***@a.example and ftp://***@b.example"_s);
}

TEST(Logger, leavesAnAtSignElsewhereAlone)
{
    for (const QString& text : {u"a@b.example"_s, u"http://loyalty.example/a@b"_s,
                                u"http://loyalty.example?a@b"_s, u"http://loyalty.example#a@b"_s,
                                u"http://loyalty.example a@b"_s, u"http:/a@loyalty.example"_s}) {
        EXPECT_EQ(shown(text), text);
    }
}
