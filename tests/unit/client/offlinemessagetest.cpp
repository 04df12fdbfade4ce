// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

#include "tests/unit/client/printers.h"

#include "client/exception.h"
#include "host/document/document.h"
#include "tests/support/logcapture.h"
#include "tests/support/mocked.h"
#include "tests/unit/client/fixtures.h"
#include "tests/unit/client/mockdocument.h"
#include "tests/unit/client/steps.h"

using namespace Qt::StringLiterals;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrictMock;
using RequestType = orva::Interface::RequestType;
using Message = QMap<QString, QVariant>;
using tests::written;

namespace {

using ::testing::_;

Message laterAddresses()
{
    return {{u"1"_s, u"http://loyalty.example/l/api/1.x/paymenttry"_s},
            {u"2"_s, u"http://loyalty.example/l/api/1.x/checkconfirm"_s}};
}

Message allAddresses()
{
    return {{u"0"_s, u"http://loyalty.example/l/api/1.x/precheck"_s},
            {u"1"_s, u"http://loyalty.example/l/api/1.x/paymenttry"_s},
            {u"2"_s, u"http://loyalty.example/l/api/1.x/checkconfirm"_s}};
}

Message message()
{
    return {{u"payload"_s, u"text"_s}};
}

class OfflineMessage : public ::testing::Test
{
protected:
    OfflineMessage() { client.setUrl(u"http://loyalty.example/l/"_s); }

    Message addresses(RequestType type) const
    {
        return client.createOfflineRequestMessage(request, type).value(u"urls"_s).toMap();
    }

    QDomDocument request = tests::parse(u"<a><b><c>Чек</c></b><d/></a>"_s);
    tests::OpenInterface client;
};

} // namespace

TEST_F(OfflineMessage, hasThreeKeysAndValuesOfTheTypesTheQueueExpects)
{
    const Message built = client.createOfflineRequestMessage(request, RequestType::Precheck);
    EXPECT_EQ(built.keys(), (QStringList{u"headers"_s, u"payload"_s, u"urls"_s}));
    EXPECT_EQ(built.value(u"payload"_s).typeId(), QMetaType::QString);
    for (const QString& key : {u"headers"_s, u"urls"_s}) {
        ASSERT_EQ(built.value(key).typeId(), QMetaType::QVariantMap);
        const QVariantMap entries = built.value(key).toMap();
        ASSERT_FALSE(entries.isEmpty()) << qPrintable(key);
        for (const QVariant& value : entries) {
            EXPECT_EQ(value.typeId(), QMetaType::QString);
        }
    }
}

TEST_F(OfflineMessage, carriesThePayloadIndentedByOneBlankALevel)
{
    const Message built = client.createOfflineRequestMessage(request, RequestType::PaymentTry);
    EXPECT_EQ(built.value(u"payload"_s).toString(),
              u"<a>\n <b>\n  <c>Чек</c>\n </b>\n <d/>\n</a>\n"_s);
}

TEST_F(OfflineMessage, carriesTheTextThatADirectRequestSends)
{
    NiceMock<tests::MockRestClient> transport;
    const tests::Registered<RestClient> registration(transport);
    QByteArray body;
    EXPECT_CALL(transport, post(_, _, _))
        .WillOnce([&body](const QUrl&, const QByteArray& sent, const auto&) { body = sent; });
    client.sendRequest(RequestType::Precheck, request);
    const Message built = client.createOfflineRequestMessage(request, RequestType::Precheck);
    EXPECT_EQ(built.value(u"payload"_s).toString().toUtf8(), body);
}

TEST_F(OfflineMessage, carriesTwoHeadersBeforeCredentialsAreSet)
{
    const Message built = client.createOfflineRequestMessage(request, RequestType::PaymentTry);
    EXPECT_EQ(
        built.value(u"headers"_s).toMap(),
        (Message{{u"Accept"_s, u"application/xml"_s}, {u"Content-Type"_s, u"application/xml"_s}}));
}

TEST_F(OfflineMessage, carriesEveryHeaderOfTheClient)
{
    client.setAuthData(u"u"_s, u"p"_s, u"k"_s);
    client.headers.insert(u"X-Shop"_s, u"7"_s);
    const Message built = client.createOfflineRequestMessage(request, RequestType::PaymentTry);
    EXPECT_EQ(built.value(u"headers"_s).toMap(),
              (Message{{u"Accept"_s, u"application/xml"_s},
                       {u"Authorization"_s,
                        u"Basic dTo1MTZiOTc4M2ZjYTUxN2VlY2JkMWQwNjRkYTJkMTY1MzEwYjE5NzU5Oms="_s},
                       {u"Content-Type"_s, u"application/xml"_s},
                       {u"X-Shop"_s, u"7"_s}}));
}

TEST_F(OfflineMessage, hasAllAddressesForAPrecheckAndTheLaterTwoForEverythingElse)
{
    EXPECT_EQ(addresses(RequestType::Precheck), allAddresses());
    EXPECT_EQ(addresses(RequestType::PaymentTry), laterAddresses());
    EXPECT_EQ(addresses(RequestType::CheckConfirm), laterAddresses());
    // a type that nobody knows is not refused here
    EXPECT_EQ(addresses(static_cast<RequestType>(3)), laterAddresses());
    EXPECT_EQ(addresses(static_cast<RequestType>(-1)), laterAddresses());
}

TEST_F(OfflineMessage, writesTheAddressesInTheirDefaultForm)
{
    client.setUrl(u"http://till:secret@loyalty.example/%D0%BB%D0%BE%D1%8F/?x=1"_s);
    EXPECT_EQ(addresses(RequestType::PaymentTry).value(u"2"_s).toString(),
              u"http://till:secret@loyalty.example/лоя/api/1.x/checkconfirm?x=1"_s);
}

TEST_F(OfflineMessage, asksTheVirtualGetUrlForEveryAddress)
{
    NiceMock<tests::Steps> steps;
    EXPECT_CALL(steps, getUrl(u"api/1.x/precheck"_s)).WillOnce(Return(QUrl(u"a:/0"_s)));
    EXPECT_CALL(steps, getUrl(u"api/1.x/paymenttry"_s)).WillOnce(Return(QUrl(u"a:/1"_s)));
    EXPECT_CALL(steps, getUrl(u"api/1.x/checkconfirm"_s)).WillOnce(Return(QUrl(u"a:/2"_s)));
    const Message built = steps.createOfflineRequestMessage(request, RequestType::Precheck);
    EXPECT_EQ(built.value(u"urls"_s).toMap(),
              (Message{{u"0"_s, u"a:/0"_s}, {u"1"_s, u"a:/1"_s}, {u"2"_s, u"a:/2"_s}}));
}

TEST_F(OfflineMessage, leavesClientAndRequestAsTheyAre)
{
    client.setLastResponse(tests::parse(u"<before/>"_s));
    const auto headers = client.headers;
    const QString text = written(request);
    const tests::LogCapture log;
    client.createOfflineRequestMessage(request, RequestType::PaymentTry);
    EXPECT_EQ(client.headers, headers);
    EXPECT_EQ(written(client.lastResponse), u"<before/>"_s);
    EXPECT_EQ(written(request), text);
    EXPECT_EQ(log.lines(), QList<tests::LogLine>());
}

TEST(SaleMessage, insertsImpactsThenPaymentAndIsAddressedAsAPaymentTry)
{
    StrictMock<tests::Steps> steps;
    const QDomDocument answer = tests::parse(u"<answer/>"_s);
    steps.setLastResponse(answer);
    auto document = QSharedPointer<StrictMock<tests::MockDocument>>::create();
    const QList<QSharedPointer<DocumentImpact>> impacts{tests::impact({}, 1, 2, {})};
    const InSequence order;
    EXPECT_CALL(steps, getSaleRequest(_, _));
    EXPECT_CALL(*document, getImpacts()).WillOnce(Return(impacts));
    EXPECT_CALL(steps, insertUsedImpacts(_, impacts)).WillOnce([&](QDomElement& root, const auto&) {
        EXPECT_TRUE(root == answer.documentElement());
    });
    EXPECT_CALL(*document, getPaymentSum()).WillOnce(Return(345.5));
    EXPECT_CALL(steps, insertPayments(_, 345.5)).WillOnce([&](QDomElement& root, double) {
        EXPECT_TRUE(root == answer.documentElement());
    });
    EXPECT_CALL(steps, createOfflineRequestMessage(answer, RequestType::PaymentTry))
        .WillOnce(Return(message()));
    // the card record is not used
    EXPECT_EQ(steps.getSaleRequest(document, {}), message());
}

TEST(SaleMessage, changesTheStoredAnswer)
{
    orva::Interface client;
    client.setLastResponse(tests::parse(u"<a><items><RawItem><id>1</id></RawItem></items></a>"_s));
    auto document = QSharedPointer<Document>::create();
    document->addImpact(
        tests::impact(EDiscountType::LoyaltyDiscount, 1, 15.5, tests::cardRecord(u"77"_s)));
    document->setPaymentKopecks(34550);
    const Message built = client.getSaleRequest(document, {});
    const QString expected =
        u"<a><items><RawItem><id>1</id><usedAwards><RawItemUsedAwards><usedDiscount>15.50"
        "</usedDiscount></RawItemUsedAwards></usedAwards></RawItem></items><payments>"
        "<RawCheckPayment><amount>345.50</amount><atype>cash</atype></RawCheckPayment>"
        "</payments></a>"_s;
    EXPECT_EQ(written(client.getLastResponse().documentElement()), expected);
    EXPECT_EQ(written(tests::parse(built.value(u"payload"_s).toString()).documentElement()),
              expected);
}

TEST(SaleMessage, madeTwiceCarriesImpactsAndPaymentTwice)
{
    orva::Interface client;
    client.setLastResponse(tests::parse(u"<a><items><RawItem><id>1</id></RawItem></items></a>"_s));
    auto document = QSharedPointer<Document>::create();
    document->addImpact(
        tests::impact(EDiscountType::BonusPayment, 1, 4, tests::cardRecord(u"77"_s)));
    document->setPaymentKopecks(100);
    client.getSaleRequest(document, {});
    const Message second = client.getSaleRequest(document, {});
    EXPECT_EQ(
        written(tests::parse(second.value(u"payload"_s).toString()).documentElement()),
        u"<a><items><RawItem><id>1</id><usedAwards><RawItemUsedAwards><usedBonusInCurrency>4.00"
        "</usedBonusInCurrency><usedBonusInCurrency>4.00</usedBonusInCurrency>"
        "</RawItemUsedAwards></usedAwards></RawItem></items><payments><RawCheckPayment>"
        "<amount>1.00</amount><atype>cash</atype><amount>1.00</amount><atype>cash</atype>"
        "</RawCheckPayment></payments></a>"_s);
}

TEST(ReturnMessage, isAFreshRequestAddressedAsAPrecheck)
{
    StrictMock<tests::Steps> steps;
    const QDomDocument fresh = tests::parse(u"<RawCheck/>"_s);
    const QSharedPointer<AbstractDocument> document = QSharedPointer<Document>::create();
    const auto record = tests::cardRecord(u"77"_s);
    const InSequence order;
    EXPECT_CALL(steps, getBackBySaleRequest(_, _));
    EXPECT_CALL(steps, getRequestPayload(document, record)).WillOnce(Return(fresh));
    EXPECT_CALL(steps, createOfflineRequestMessage(fresh, RequestType::Precheck))
        .WillOnce(Return(message()));
    EXPECT_EQ(steps.getBackBySaleRequest(document, record), message());
}

TEST(ReturnMessage, isARawCheckOfTypeTwoWithThreeAddresses)
{
    orva::Interface client;
    client.setUrl(u"http://loyalty.example/l/"_s);
    client.setLastResponse(tests::parse(u"<before/>"_s));
    auto document = QSharedPointer<Document>::create();
    document->setDocumentType(EDocumentType::ReturnBySale);
    const Message built = client.getBackBySaleRequest(document, tests::cardRecord(u"77"_s));
    EXPECT_EQ(built.value(u"urls"_s).toMap(), allAddresses());
    const QDomDocument payload = tests::parse(built.value(u"payload"_s).toString());
    EXPECT_EQ(payload.documentElement().tagName(), u"RawCheck"_s);
    EXPECT_EQ(payload.documentElement().firstChildElement(u"chType"_s).text(), u"2"_s);
    EXPECT_EQ(written(client.getLastResponse()), u"<before/>"_s);
}

TEST(ReturnMessage, isRefusedForAnUnsupportedType)
{
    const orva::Interface client;
    auto document = QSharedPointer<Document>::create();
    document->setDocumentType(2);
    EXPECT_THROW(client.getBackBySaleRequest(document, tests::cardRecord(u"77"_s)),
                 orva::Exception);
}
