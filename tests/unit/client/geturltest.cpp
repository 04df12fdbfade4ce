// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

#include "tests/unit/client/printers.h"

#include "client/interface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QUrl endpoint(const QString& address, const QString& relativePath = u"api/1.x/precheck"_s)
{
    orva::Interface client;
    client.setUrl(address);
    return client.getUrl(relativePath);
}

} // namespace

TEST(GetUrl, putsThePathBehindThatOfTheAddress)
{
    EXPECT_EQ(endpoint(u"http://loyalty.example/loyalty/"_s),
              QUrl(u"http://loyalty.example/loyalty/api/1.x/precheck"_s));
}

TEST(GetUrl, insertsNoSlashWhereTheAddressEndsWithoutOne)
{
    EXPECT_EQ(endpoint(u"http://loyalty.example/loyalty"_s).path(), u"/loyaltyapi/1.x/precheck"_s);
}

TEST(GetUrl, isUnusableWhereTheAddressHasNoPath)
{
    const QUrl url = endpoint(u"http://loyalty.example"_s);
    EXPECT_EQ(url.path(), u"api/1.x/precheck"_s);
    EXPECT_FALSE(url.isValid());
}

TEST(GetUrl, keepsEverythingElseOfTheAddress)
{
    const QUrl url = endpoint(u"https://user:pass@loyalty.example:8443/l/?shop=7&x=%26#part"_s);
    EXPECT_EQ(url.scheme(), u"https"_s);
    EXPECT_EQ(url.userName(), u"user"_s);
    EXPECT_EQ(url.password(), u"pass"_s);
    EXPECT_EQ(url.host(), u"loyalty.example"_s);
    EXPECT_EQ(url.port(), 8443);
    EXPECT_EQ(url.path(), u"/l/api/1.x/precheck"_s);
    EXPECT_EQ(url.query(QUrl::FullyEncoded), u"shop=7&x=%26"_s);
    EXPECT_EQ(url.fragment(), u"part"_s);
}

TEST(GetUrl, keepsTheQueryForEveryEndpoint)
{
    for (const QString& path :
         {u"api/1.x/precheck"_s, u"api/1.x/paymenttry"_s, u"api/1.x/checkconfirm"_s}) {
        const QUrl url = endpoint(u"http://loyalty.example/l/?shop=7"_s, path);
        EXPECT_EQ(url.query(), u"shop=7"_s);
        EXPECT_EQ(url.path(), u"/l/"_s + path);
    }
}

TEST(GetUrl, decodesThePathOfTheAddress)
{
    const QUrl url = endpoint(u"http://loyalty.example/100%25%20a%3Fb/"_s);
    EXPECT_EQ(url.path(QUrl::FullyDecoded), u"/100% a?b/api/1.x/precheck"_s);
    EXPECT_EQ(url.path(QUrl::FullyEncoded), u"/100%25%20a%3Fb/api/1.x/precheck"_s);
    EXPECT_TRUE(url.query().isEmpty());
}

TEST(GetUrl, takesTheRelativePathAsPlainText)
{
    const QUrl url = endpoint(u"http://loyalty.example/l/"_s, u"a%20b?c#d"_s);
    EXPECT_EQ(url.path(QUrl::FullyDecoded), u"/l/a%20b?c#d"_s);
    EXPECT_EQ(url.path(QUrl::FullyEncoded), u"/l/a%2520b%3Fc%23d"_s);
    EXPECT_FALSE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
}

TEST(GetUrl, leavesTheAddressUnchanged)
{
    orva::Interface client;
    client.setUrl(u"http://loyalty.example/l/"_s);
    EXPECT_EQ(client.getUrl(u"one"_s), QUrl(u"http://loyalty.example/l/one"_s));
    EXPECT_EQ(client.getUrl(u"two"_s), QUrl(u"http://loyalty.example/l/two"_s));
}

TEST(GetUrl, hasNothingBesideThePathBeforeAnAddressIsSet)
{
    const orva::Interface client;
    EXPECT_EQ(client.getUrl(u"api/1.x/precheck"_s), QUrl(u"api/1.x/precheck"_s));
}
