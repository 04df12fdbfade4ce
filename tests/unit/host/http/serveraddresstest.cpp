// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

// Which addresses the configuration takes, and what is shown of those that are about all the same.

#include "host/http/serveraddress.h"

#include "host/core/basicexception.h"
#include "host/services/config.h"
#include "tests/support/pluginkeys.h"
#include "tests/support/testfolder.h"

#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class ServerAddress : public ::testing::Test
{
protected:
    const PluginKeys keys{QStringLiteral(ORVA_PLUGIN_SOURCE)};
};

/// Addresses with a secret in them, "canary" in all of them, none of which may be repeated.
const QStringList& leakingAddresses()
{
    static const QStringList all{
        u"http://till:canary@loyalty.test/"_s,
        u"https://canary@loyalty.test:8443/shop/"_s,
        u"http://:canary@loyalty.test/"_s,
        u"http://till:canary@[::1]:8710/"_s,
        // unescaped in the password
        u"http://till:canary/x@loyalty.test/"_s,
        u"http://till:1/canary@loyalty.test/"_s,
        u"http://till:canary?x@loyalty.test/"_s,
        u"http://till:1?canary@loyalty.test/"_s,
        u"http://till:canary#x@loyalty.test/"_s,
        u"http://till:1#canary@loyalty.test/"_s,
        u"http://till:can@canary@loyalty.test/"_s,
        u"http://canary@till:x@loyalty.test/"_s,
        u"http://till:canary:x@loyalty.test/"_s,
        u"http://till:canary[@loyalty.test/"_s,
        u"http://till:canary x@loyalty.test/"_s,
        u"http://till:canary\\@loyalty.test/"_s,
        u"http://till:canary%@loyalty.test/"_s,
        // not quite an address before it
        u"http:/till:canary@loyalty.test/"_s,
        u"http:///till:canary@loyalty.test/"_s,
        u"http:till:canary@loyalty.test/"_s,
        u"http//till:canary@loyalty.test/"_s,
        u"htp://till:canary@loyalty.test/"_s,
        u"ftp://till:canary@loyalty.test/"_s,
        u"://till:canary@loyalty.test/"_s,
        u"//till:canary@loyalty.test/"_s,
        u"shop:canary@loyalty.test"_s,
        u"shop:canary@loyalty.test/"_s,
        u"canary@loyalty.test"_s,
        u" http://till:canary@loyalty.test/"_s,
        // escaped where it must not be
        u"http://till%3Acanary%40loyalty.test/"_s,
        u"http://till:canary%40loyalty.test/"_s,
        // the sign as other scripts have it
        u"http://till:canary＠loyalty.test/"_s,
        u"http://canary＠loyalty.test/"_s,
        u"http://canary﹫loyalty.test/"_s,
        u"http://till:canary"_s,
        u"http://till:canary/"_s,
    };
    return all;
}

std::string refusalOf(const QString& address)
{
    const TestFolder folder;
    Config config;
    try {
        config.load(
            folder.write(u"orva.toml"_s, "[Orva]\nserverUrl = '" + address.toUtf8() + "'\n"));
    } catch (const BasicException& error) {
        EXPECT_EQ(error.tr().id(), u"configError"_s);
        EXPECT_FALSE(config.contains(u"Orva:serverUrl"_s));
        return error.tr().ru().toStdString();
    }
    ADD_FAILURE() << address.toStdString() << " was not refused";
    return {};
}

} // namespace

TEST_F(ServerAddress, withASecretIsRefusedWithoutRepeatingIt)
{
    ASSERT_EQ(leakingAddresses().size(), 36);
    for (const QString& address : leakingAddresses()) {
        const std::string refusal = refusalOf(address);
        EXPECT_THAT(refusal, HasSubstr("orva.toml, строка 2, ключ Orva.serverUrl: "));
        for (const char* part : {"canary", "till", "loyalty", "shop"}) {
            EXPECT_THAT(refusal.substr(refusal.find("serverUrl")), Not(HasSubstr(part)))
                << address.toStdString();
        }
    }
}

TEST_F(ServerAddress, thatIsNoneIsRefused)
{
    for (const QString& address :
         {u"loyalty.test"_s, u"127.0.0.1:8710/"_s, u"http://"_s, u"http:///x"_s, u"/loyalty/"_s,
          u"http://loyalty.test:x/"_s, u"http://[::1/"_s, u"file:///etc/passwd"_s, u"x"_s}) {
        EXPECT_THAT(refusalOf(address), HasSubstr("нужен http:// или https://"));
    }
}

TEST_F(ServerAddress, ofAnyScriptAndNumberIsTaken)
{
    for (const QString& address :
         {u"http://127.0.0.1:8710/"_s, u"https://loyalty.example.com/"_s,
          u"HTTPS://LOYALTY.TEST/"_s, u"https://лояльность.рф/касса/"_s,
          u"https://xn--80akhbyknj4f.xn--p1ai/"_s, u"http://[::1]:8710/"_s, u"http://[fe80::1]/"_s,
          u"https://例え.テスト/"_s, u"https://loyalty.test/a%40b/"_s,
          u"https://loyalty.test/a b/"_s, u"https://loyalty.test/?shop=1"_s,
          u"https://loyalty.test"_s, QString()}) {
        const TestFolder folder;
        Config config;
        EXPECT_NO_THROW(config.load(
            folder.write(u"orva.toml"_s, "[Orva]\nserverUrl = '" + address.toUtf8() + "'\n")))
            << address.toStdString();
        EXPECT_EQ(config.getString(u"Orva:serverUrl"_s, u"none"_s).toStdString(),
                  address.toStdString());
    }
}

TEST_F(ServerAddress, isShownByItsHostPortAndPathOnly)
{
    const QList<std::pair<QString, QString>> rows{
        {u"http://127.0.0.1:8710/"_s, u"http://127.0.0.1:8710/"_s},
        {u"https://till:canary@loyalty.test:8443/a%20b/api/1.x/precheck"_s,
         u"https://loyalty.test:8443/a%20b/api/1.x/precheck"_s},
        {u"https://loyalty.test/a%40b/"_s, u"https://loyalty.test/a%40b/"_s},
        {u"https://loyalty.test/x?key=canary"_s, u"https://loyalty.test/x?***"_s},
        {u"https://loyalty.test/x#canary"_s, u"https://loyalty.test/x?***"_s},
        {u"https://loyalty.test"_s, u"https://loyalty.test"_s},
        {u"http://[::1]:8710/x"_s, u"http://[::1]:8710/x"_s},
        {u"https://лояльность.рф/касса/"_s,
         u"https://xn--k1aagccsh0fex.xn--p1ai/%D0%BA%D0%B0%D1%81%D1%81%D0%B0/"_s},
        {QString(), QString()},
        {u"***"_s, u"***"_s},
    };
    for (const auto& [address, text] : rows) {
        EXPECT_EQ(poshost::serveraddress::shown(address).toStdString(), text.toStdString());
        EXPECT_EQ(poshost::serveraddress::shown(text).toStdString(), text.toStdString())
            << "shown again it is the same";
    }
}

TEST_F(ServerAddress, givesNoSecretAwayWhenItIsShown)
{
    for (const QString& address : leakingAddresses()) {
        for (const QString& rest : {QString(), u"api/1.x/paymenttry"_s}) {
            EXPECT_FALSE(poshost::serveraddress::shown(address + rest).contains(u"canary"_s))
                << address.toStdString();
            EXPECT_FALSE(poshost::serveraddress::shownProxy(address + rest).contains(u"canary"_s))
                << address.toStdString();
        }
    }
}

TEST_F(ServerAddress, ofAProxyNeedsNoScheme)
{
    const QList<std::pair<QString, QString>> rows{
        {u"proxy.test:3128"_s, u"http://proxy.test:3128"_s},
        {u"till:canary@proxy.test:3128"_s, u"http://proxy.test:3128"_s},
        {u"socks5h://till:canary@proxy.test"_s, u"socks5h://proxy.test"_s},
        {u"http://till:can/ary@proxy.test"_s, u"***"_s},
        {QString(), QString()},
    };
    for (const auto& [address, text] : rows) {
        EXPECT_EQ(poshost::serveraddress::shownProxy(address).toStdString(), text.toStdString());
    }
}

TEST_F(ServerAddress, inALineThatIsNoTomlIsNotRepeatedEither)
{
    const TestFolder folder;
    for (const char* line : {"serverUrl = http://till:canary@loyalty.test/?x=1\n",
                             "http://till:canary@loyalty.test/?x=1\n",
                             "serverUrl http://till:canary@loyalty.test/?x=1\n"}) {
        Config config;
        try {
            config.load(folder.write(u"orva.toml"_s, QByteArray("[Orva]\n") + line));
            ADD_FAILURE() << line << " was not refused";
        } catch (const BasicException& error) {
            EXPECT_THAT(error.tr().ru().toStdString(), Not(HasSubstr("canary"))) << line;
        }
    }
}
