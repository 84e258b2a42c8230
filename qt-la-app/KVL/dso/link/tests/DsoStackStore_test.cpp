#include <gtest/gtest.h>

#include "dso/link/DsoBuiltInFlows.h"
#include "dso/link/DsoStackStore.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

class DsoStackStoreTest : public DsoTestBench {};

TEST_F(DsoStackStoreTest, DefaultsWithNoKeys) {
  ::unsetenv("ZIZIDEROV_DSO_STACK_V2");
  QSettings().clear();  // the bench switched the log on
  DsoCommandLog::Instance().ResetForTest();
  EXPECT_FALSE(UseDsoStackV2());
  EXPECT_FALSE(DsoCommandLog::Instance().IsEnabled());
  for (int brand = 1; brand <= 8; ++brand) {
    EXPECT_TRUE(StoredVisaLibrary(brand).isEmpty()) << brand;
    EXPECT_EQ(StoredVariant(brand), 0) << brand;
  }
  EXPECT_EQ(VisaLibraryCandidates(7), QStringList({"VISA32.DLL"}));
  EXPECT_TRUE(VisaLibraryCandidates(3).isEmpty());
}

TEST_F(DsoStackStoreTest, RouteChangesWithoutARestartAndTheEnvironmentWins) {
  ::unsetenv("ZIZIDEROV_DSO_STACK_V2");
  EXPECT_FALSE(UseDsoStackV2());
  SetUseDsoStackV2(true);
  EXPECT_TRUE(UseDsoStackV2());
  EXPECT_TRUE(QSettings().value("DsoStack/UseV2").toBool());
  ResetDsoStackRouteForTest();
  ::setenv("ZIZIDEROV_DSO_STACK_V2", "0", 1);
  EXPECT_FALSE(UseDsoStackV2());
  ::unsetenv("ZIZIDEROV_DSO_STACK_V2");
}

TEST_F(DsoStackStoreTest, TheEnvironmentDecidesByItsFirstCharacterElseTheKeyOnce) {
  struct Case {
    const char* variable;  // null: unset
    bool key, generic, forced;
  };
  const Case cases[] = {
      {"0", true, false, true},  {"0x", true, false, true},    {"1", false, true, true},
      {"x", false, true, true},  {"no", false, true, true},    {"", true, true, false},
      {"", false, false, false}, {nullptr, true, true, false},
  };
  for (const Case& c : cases) {
    if (c.variable)
      ::setenv("ZIZIDEROV_DSO_STACK_V2", c.variable, 1);
    else
      ::unsetenv("ZIZIDEROV_DSO_STACK_V2");
    QSettings().setValue("DsoStack/UseV2", c.key);
    ResetDsoStackRouteForTest();
    EXPECT_EQ(UseDsoStackV2(), c.generic) << (c.variable ? c.variable : "(unset)") << c.key;
    EXPECT_EQ(IsDsoStackRouteForced(), c.forced) << (c.variable ? c.variable : "(unset)");
    EXPECT_EQ(DsoStackRouteName(), c.generic ? "DSO Stack Generic" : "DSO Stack (legacy)");
    // Read once: later changes of either source do not count.
    ::setenv("ZIZIDEROV_DSO_STACK_V2", c.generic ? "0" : "1", 1);
    QSettings().setValue("DsoStack/UseV2", !c.generic);
    EXPECT_EQ(UseDsoStackV2(), c.generic);
  }
  ::unsetenv("ZIZIDEROV_DSO_STACK_V2");
}

TEST_F(DsoStackStoreTest, StoresVisaLibrariesTrimmedAndRefusesPaths) {
  StoreVisaLibrary(5, " ktvisa64.dll ");
  EXPECT_EQ(QSettings().value("DsoStack/VisaLibrary/5").toString(), "ktvisa64.dll");
  EXPECT_EQ(StoredVisaLibrary(5), "ktvisa64.dll");
  EXPECT_FALSE(StoreVisaLibrary(5, "/tmp/evil.so"));
  EXPECT_EQ(StoredVisaLibrary(5), "ktvisa64.dll");
  EXPECT_TRUE(StoreVisaLibrary(5, ""));
  EXPECT_FALSE(QSettings().contains("DsoStack/VisaLibrary/5"));
}

TEST_F(DsoStackStoreTest, CandidatesPutTheUsersLibraryFirstWithoutDuplicates) {
  StoreVisaLibrary(8, "VISA32.DLL");
  EXPECT_EQ(VisaLibraryCandidates(8), QStringList({"VISA32.DLL", "tkVISA64.dll", "tkVisa32.dll"}));
  StoreVisaLibrary(8, "visa32.dll");
  EXPECT_EQ(VisaLibraryCandidates(8), QStringList({"visa32.dll", "tkVISA64.dll", "tkVisa32.dll"}));
  StoreVisaLibrary(42, "RsVisa64.dll");
  EXPECT_EQ(VisaLibraryCandidates(42), QStringList({"RsVisa64.dll"}));
}

TEST_F(DsoStackStoreTest, ModelLinesBelongToTheirBrand) {
  struct Case {
    int brand, stored, expected;
  };
  const Case cases[] = {{8, 1, 0}, {8, 4, 4}, {7, 6, 6}, {4, 5, 5},
                        {5, 2, 2}, {2, 3, 0}, {6, 1, 0}, {3, 5, 0}};
  for (const Case& c : cases) {
    QSettings().setValue(VariantKey(c.brand), c.stored);
    EXPECT_EQ(StoredVariant(c.brand), c.expected) << c.brand << " " << c.stored;
  }
  QSettings().setValue(VariantKey(8), "four");
  EXPECT_EQ(StoredVariant(8), 0);
  StoreVariant(2, 1);
  EXPECT_EQ(QSettings().value("DsoStack/Variant/2").toInt(), 1);
  StoreVariant(2, 0);
  EXPECT_FALSE(QSettings().contains("DsoStack/Variant/2"));
}

TEST_F(DsoStackStoreTest, TablesAndLabels) {
  EXPECT_EQ(VariantLabel(4), "TDS (legacy)");
  EXPECT_EQ(VariantLabel(6), "HAMEG (HMO)");
  EXPECT_EQ(VariantLabel(0), "Automatic (detect)");
  EXPECT_EQ(VariantLabel(9), "Automatic (detect)");
  int count = -1;
  EXPECT_EQ(VariantTable(6, &count), nullptr);
  EXPECT_EQ(count, 0);
  for (int brand : {2, 4, 5, 7, 8}) EXPECT_TRUE(HasVariants(brand)) << brand;
  for (int brand : {1, 3, 6, 9}) EXPECT_FALSE(HasVariants(brand)) << brand;
  const DsoVisaRuntime* rows = VisaRuntimeTable(&count);
  ASSERT_EQ(count, 7);
  EXPECT_STREQ(rows[0].id, "auto");
  EXPECT_TRUE(VisaRuntimeFirstDll(rows[0]).isEmpty());
  EXPECT_EQ(VisaRuntimeFirstDll(rows[1]), "nivisa64.dll");
  // Present in the build folder, checked without loading.
  EXPECT_EQ(VisaRuntimeLoadableDll(rows[5]), "RsVisa32.dll");
  EXPECT_TRUE(VisaRuntimeLoadableDll(rows[0]).isEmpty());
  SetVisaLibraryFolder(tables_.path());
  EXPECT_TRUE(VisaRuntimeLoadableDll(rows[5]).isEmpty());
}

}  // namespace
