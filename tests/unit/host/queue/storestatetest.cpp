// SPDX-FileCopyrightText: 2026 The Orva developers
// SPDX-License-Identifier: Apache-2.0

#include "host/queue/storestate.h"
#include "deliveryfixture.h"

namespace {

TEST(StoreState, NamesAModuleThatIsMissingWithItsPackage)
{
    TestFolder folder;
    const Configured missing("[store]\ndatabase = \"dbname=orva\"\nmodule = \"nowhere.so\"\n");
    const QString said = poshost::storestate::problem().in(poshost::Language::English);
    EXPECT_TRUE(said.contains(u"/nowhere.so"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"orva-store"_s)) << said.toStdString();
}

TEST(StoreState, TellsAModuleOfAnotherKindOrVersionFromAMissingOne)
{
    const Configured other("[store]\ndatabase = \"dbname=orva\"\nmodule = \"" ORVA_PLUGIN "\"\n");
    EXPECT_EQ(poshost::storestate::problem().code(), u"store.otherModule"_s);
}

TEST(StoreState, RefusesAPasswordAmongTheSettingsWithoutRepeatingIt)
{
    for (const QByteArray database :
         {"dbname=orva password=geheim", "postgresql://till:geheim@store/orva",
          "postgresql://till@store/orva?PASSWORD=geheim"}) {
        const Configured wrong("[store]\ndatabase = \"" + database + "\"\n");
        const poshost::Message problem = poshost::storestate::problem();
        EXPECT_EQ(problem.code(), u"store.passwordInside"_s) << database.data();
        EXPECT_FALSE(problem.in(poshost::Language::English).contains(u"geheim"_s));
    }
}

TEST(StoreState, NamesWhatFallbackMayBe)
{
    const Configured wrong("[store]\ndatabase = \"dbname=orva\"\nfallback = \"never\"\n");
    EXPECT_EQ(poshost::storestate::problem().code(), u"store.fallback"_s);
}

TEST(StoreState, HasNothingToSayWithoutAStore)
{
    const Configured none("[queue]\n");
    EXPECT_FALSE(poshost::storestate::isConfigured());
    EXPECT_TRUE(poshost::storestate::problem().isEmpty());
}

} // namespace
