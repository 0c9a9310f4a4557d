// The catalog as a run's state holds it: the construction trace, the rows' fixed data, the
// relations between rows and what each distribution carries.
#include "state/SetupState.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TraceRecorder.h"

namespace {

// The three traced counts fit the row numbers used by the other tests: 44 rows are 0 to 43, 11
// rows are 44 to 54, and the remaining 10 of the 65 are rows 55 to 64.
TEST(CatalogConstruction, TracesTheRowCountsOnce) {
    // Texts traced before this point would be counted too, so the trace is emptied right before
    // the construction.
    ClearTrace();
    CSetupState state(kAddVoicesDistribution);
    // An ASSERT, because the next check reads element 0 and must not run on an empty list.
    ASSERT_EQ(TracedTexts().size(), 1u);
    EXPECT_EQ(TracedTexts()[0],
              "NUM_COMPONENTS: 65, NUMSCRIVO4_COMPONENTS: 44, NUMSCRIVO3_COMPONENTS: 11\n");
}

TEST(CatalogConstruction, StartsWithNothingSurveyedOrDecided) {
    CSetupState state(kNormalDistribution);
    // Being carried and being found on the machine are separate flags: this distribution carries
    // row 1, for instance, yet its bInstalled has to start at 0 like that of the rows it lacks.
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        EXPECT_EQ(state.m_Components[index].bInstalled, 0) << index;
        EXPECT_TRUE(state.m_Components[index].strInstallDir.IsEmpty()) << index;
    }
    // Only rows 1 and 2 are asked for LANGUAGE_NONE, because voice rows hold a fixed language from
    // the start, such as LANGUAGE_GERMAN in row 10.
    EXPECT_EQ(state.m_Components[COMPONENT_SCRIVO].nLanguage, LANGUAGE_NONE);
    EXPECT_EQ(state.m_Components[COMPONENT_VOCORA].nLanguage, LANGUAGE_NONE);
    EXPECT_EQ(state.m_nLanguage, LANGUAGE_NONE);
    EXPECT_EQ(state.m_nCurrentPackage, 0);
    EXPECT_EQ(state.m_bMustUpgrade, 0);
    EXPECT_EQ(state.m_bMustUpgradeAcapela, 0);
    EXPECT_EQ(state.m_bPostInstallScrivo, 0);
    EXPECT_EQ(state.m_bPostInstallTavlo, 0);
    EXPECT_TRUE(state.m_strError.IsEmpty());
    EXPECT_EQ(state.m_pVoiceList, nullptr);
}

// Display names are Windows-1252 text: accents as single bytes, voice names in double quotes.
struct NameCase {
    int index;
    // Compared byte for byte up to the terminating zero, so an accent spelt as two UTF-8 bytes
    // would fail.
    const char* name;
};

class CatalogNames : public testing::TestWithParam<NameCase> {};

TEST_P(CatalogNames, AreTheDisplayedBytes) {
    CSetupState state(kAddVoicesDistribution);
    EXPECT_STREQ(state.m_Components[GetParam().index].pszName, GetParam().name);
}

// A hex escape swallows every hex digit that follows it, so "\xe7ais" would be read as the escape
// \xe7a and then "is". Ending the literal after the escape prevents this, and the compiler joins
// the pieces afterwards. Keep the split wherever the next letter is a to f.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogNames,
    testing::Values(NameCase{0, "Tavlo"}, NameCase{1, "Scrivo"}, NameCase{2, "Vocora"},
                    NameCase{3, "Acapela Core Files"},
                    NameCase{6, "Acapela Fran\xe7"
                                "ais europ\xe9"
                                "en (Claire, Julie, Margaux, Antoine et Bruno)"},
                    NameCase{8, "Acapela espa\xf1"
                                "ol latinoamericano (Rosa)"},
                    NameCase{10, "Acapela Deutsch (Sarah und Klaus)"},
                    NameCase{13, "Scrivo Pro Canadian Dictionary"},
                    NameCase{22, "Scrivo Pro EUFR Templates"},
                    NameCase{27, "Acapela French Locale (France)"},
                    NameCase{31, "Acapela North Amercan English \"Ryan\""},
                    NameCase{34, "Acapela Fran\xe7"
                                 "ais canadien \"Louise\""},
                    NameCase{39, "Acapela Fran\xe7"
                                 "ais europ\xe9"
                                 "en \"Antoine\""},
                    NameCase{43, "Acapela Australian English \"Tyler\""},
                    NameCase{49, "Acapela Fran\xe7"
                                 "ais europ\xe9"
                                 "en (Claire, Julie, Margaux, Antoine et Bruno)"},
                    NameCase{55, "Scrivo Fr"},
                    NameCase{59, "Acapela nord-am\xe9"
                                 "ricain"},
                    NameCase{61, "Acapela fran\xe7"
                                 "ais canadien (Louise)"},
                    NameCase{62, "Acapela Espa\xf1"
                                 "ol"},
                    NameCase{64, "Acapela Norwegian"}));

// Versions, parent levels, target folders, kind and language of representative rows.
struct RowCase {
    int index;
    int nMajor, nMinor, nBuild;
    int nParentLevels;
    int bUseOtherInstallDir;
    // Has to agree with the row's pLangStructs: 1 where the row points to a table of language
    // variants, 0 where the pointer is null.
    int bMultiLanguageProduct;
    // Also decides whether nLanguage is compared for the row.
    int bIsVoice;
    int nLanguage; // checked for voices and rows 1, 2 only
};

class CatalogRows : public testing::TestWithParam<RowCase> {};

TEST_P(CatalogRows, CarryTheirPackageData) {
    const RowCase& c = GetParam();
    CSetupState state(kAddVoicesDistribution);
    const ComponentStruct& row = state.m_Components[c.index];
    EXPECT_EQ(row.nMajor, c.nMajor);
    EXPECT_EQ(row.nMinor, c.nMinor);
    EXPECT_EQ(row.nBuild, c.nBuild);
    EXPECT_EQ(row.nParentLevels, c.nParentLevels);
    EXPECT_EQ(row.bUseOtherInstallDir, c.bUseOtherInstallDir);
    // A row that does not use another product's folder may hold anything in nInstallDirComponent,
    // so the field is compared only where the flag makes it count.
    if (c.bUseOtherInstallDir) {
        EXPECT_EQ(row.nInstallDirComponent, COMPONENT_SCRIVO);
    }
    EXPECT_EQ(row.bMultiLanguageProduct, c.bMultiLanguageProduct);
    EXPECT_EQ(row.pLangStructs != nullptr, c.bMultiLanguageProduct != 0);
    EXPECT_EQ(row.bIsVoice, c.bIsVoice);
    // For the other rows the LANGUAGE_NONE in the case only fills the place and proves nothing
    // about the row.
    if (c.bIsVoice || c.index == COMPONENT_SCRIVO || c.index == COMPONENT_VOCORA) {
        EXPECT_EQ(row.nLanguage, c.nLanguage);
    }
}

// The values follow the order of the fields: RowCase{4, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_ENGLISH} is
// row 4 at version 9.1.1, two parent levels, installed relative to another component's folder,
// without language variants, a voice, English. The sampled rows from 55 on expect version 0.0.0.
INSTANTIATE_TEST_SUITE_P(Rows, CatalogRows,
                         testing::Values(RowCase{0, 3, 3, 3, 0, 0, 0, 0, LANGUAGE_NONE},
                                         RowCase{1, 4, 0, 96, 0, 0, 1, 0, LANGUAGE_NONE},
                                         RowCase{2, 4, 0, 96, 0, 1, 1, 0, LANGUAGE_NONE},
                                         RowCase{3, 9, 1, 1, 0, 1, 0, 0, LANGUAGE_NONE},
                                         RowCase{4, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_ENGLISH},
                                         RowCase{9, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_SPANISH},
                                         RowCase{10, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_GERMAN},
                                         RowCase{11, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_NORWEGIAN},
                                         RowCase{13, 4, 0, 58, 0, 1, 0, 0, LANGUAGE_NONE},
                                         RowCase{18, 4, 0, 60, 0, 1, 0, 0, LANGUAGE_NONE},
                                         RowCase{21, 4, 0, 67, 0, 1, 0, 0, LANGUAGE_NONE},
                                         RowCase{23, 9, 1, 1, 2, 1, 0, 0, LANGUAGE_NONE},
                                         RowCase{34, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_FRENCH},
                                         RowCase{40, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_SPANISH},
                                         RowCase{42, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_GERMAN},
                                         RowCase{43, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_ENGLISH},
                                         RowCase{44, 4, 0, 96, 0, 0, 1, 0, LANGUAGE_NONE},
                                         RowCase{45, 4, 0, 96, 0, 1, 1, 0, LANGUAGE_NONE},
                                         RowCase{46, 9, 1, 1, 0, 1, 0, 0, LANGUAGE_NONE},
                                         RowCase{54, 9, 1, 1, 2, 1, 0, 1, LANGUAGE_NORWEGIAN},
                                         RowCase{55, 0, 0, 0, 0, 0, 0, 0, LANGUAGE_NONE},
                                         RowCase{56, 0, 0, 0, 0, 1, 0, 0, LANGUAGE_NONE},
                                         RowCase{57, 0, 0, 0, 2, 1, 0, 0, LANGUAGE_NONE},
                                         RowCase{58, 0, 0, 0, 3, 1, 0, 0, LANGUAGE_NONE},
                                         RowCase{64, 0, 0, 0, 3, 1, 0, 0, LANGUAGE_NONE}));

// The fixed distance of 43 ties the two ranges together: row 1 is repeated by row 44 and row 11 by
// row 54. A row inserted between them shifts the distance and breaks the pairs. The clean-up
// relies on the equal product codes to remove such a product once.
TEST(CatalogRelations, PreviousGenerationRowsNameTheSameProducts) {
    CSetupState state(kAddVoicesDistribution);
    for (int index = COMPONENT_SCRIVO; index <= COMPONENT_ACAPELA_NO; ++index) {
        const ComponentStruct& row = state.m_Components[index];
        const ComponentStruct& repeat = state.m_Components[index + 43];
        EXPECT_STREQ(repeat.pszProductCode, row.pszProductCode) << index;
        EXPECT_STREQ(repeat.pszComponentCode, row.pszComponentCode) << index;
        EXPECT_STREQ(repeat.pszSetupPath, row.pszSetupPath) << index;
        EXPECT_STREQ(repeat.pszName, row.pszName) << index;
        EXPECT_EQ(repeat.nMajor, row.nMajor) << index;
        EXPECT_EQ(repeat.nMinor, row.nMinor) << index;
        EXPECT_EQ(repeat.nBuild, row.nBuild) << index;
        EXPECT_EQ(repeat.bIsVoice, row.bIsVoice) << index;
    }
    // The pointers themselves are compared, not the contents: both rows must use one table, so
    // that a variant marked available through row 1 is also seen through row 44.
    EXPECT_EQ(state.m_Components[44].pLangStructs, state.m_Components[1].pLangStructs);
    EXPECT_EQ(state.m_Components[45].pLangStructs, state.m_Components[2].pLangStructs);
}

TEST(CatalogRelations, OnlyRepeatedRowsShareAProduct) {
    CSetupState state(kAddVoicesDistribution);
    EXPECT_STREQ(state.m_Components[64].pszProductCode,
                 state.m_Components[COMPONENT_ACAPELA_NO].pszProductCode);
    EXPECT_STREQ(state.m_Components[64].pszComponentCode,
                 state.m_Components[COMPONENT_ACAPELA_NO].pszComponentCode);
    // Holds copies of the codes as strings, so that equal text counts as a duplicate even where
    // the pointers differ.
    std::set<std::string> codes;
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        // Rows 44 to 54 repeat rows 1 to 11, and row 64 repeats row 11 as checked above, so these
        // twelve are left out.
        if (index < 44 || index > 54) {
            if (index != 64) {
                // The second member of insert's answer is false when the code was already there,
                // which names the offending row.
                EXPECT_TRUE(codes.insert(state.m_Components[index].pszProductCode).second) << index;
            }
        }
    }
    // 65 rows less the 11 of 44 to 54 and less row 64 leave 53.
    EXPECT_EQ(codes.size(), 53u);
    // The rows left out add no codes of their own, so a code absent from the set is absent from
    // the whole catalog.
    EXPECT_EQ(codes.count(BABEL_PRODUCT_CODE), 0u);
}

TEST(CatalogRelations, SetupPathsAreBelowTheMediumRoot) {
    CSetupState state(kAddVoicesDistribution);
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        const std::string path = state.m_Components[index].pszSetupPath;
        // At least one folder must precede the file name, and the next check forbids a leading
        // backslash, so the path stays relative.
        EXPECT_NE(path.find('\\'), std::string::npos) << path;
        EXPECT_NE(path[0], '\\') << path;
        // "setup.exe" has 9 characters, so its last occurrence must start 9 before the end. In
        // "Scrivo\scrivosetup.exe", 22 characters long, that is position 13. The comparison minds
        // the case.
        EXPECT_EQ(path.rfind("setup.exe"), path.size() - 9) << path;
    }
    EXPECT_STREQ(state.m_Components[COMPONENT_PRO_UK].pszSetupPath,
                 "ProDictionaries\\UK\\prodictionarysetup.exe");
    EXPECT_STREQ(state.m_Components[COMPONENT_PRO_UK_TEMPLATES].pszSetupPath,
                 "ProTemplates\\UK\\protemplatessetup.exe");
}

TEST(CatalogVariants, NameOneFolderPerLanguage) {
    CSetupState state(kAddVoicesDistribution);
    const LangStruct* scrivo = state.m_Components[COMPONENT_SCRIVO].pLangStructs;
    const LangStruct* vocora = state.m_Components[COMPONENT_VOCORA].pLangStructs;
    // Indexed by language, like the variant tables. The first two entries share the folder without
    // a suffix. Both lists have five entries, so a larger NUM_LANGUAGES needs new entries here, or
    // the loop below reads past their end.
    const char* const scrivoPaths[] = {"Scrivo\\scrivosetup.exe", "Scrivo\\scrivosetup.exe",
                                       "ScrivoDE\\scrivosetup.exe", "ScrivoES\\scrivosetup.exe",
                                       "ScrivoNO\\scrivosetup.exe"};
    const char* const vocoraPaths[] = {"Vocora\\vocorasetup.exe", "Vocora\\vocorasetup.exe",
                                       "VocoraDE\\vocorasetup.exe", "VocoraES\\vocorasetup.exe",
                                       "VocoraNO\\vocorasetup.exe"};
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        EXPECT_STREQ(scrivo[language].pszName, "Scrivo");
        EXPECT_STREQ(scrivo[language].pszSetupPath, scrivoPaths[language]);
        EXPECT_STREQ(vocora[language].pszName, "Vocora");
        EXPECT_STREQ(vocora[language].pszSetupPath, vocoraPaths[language]);
    }
}

// What each distribution carries, selects and switches on, written out row by row.
struct DistributionCase {
    // Has to equal the distribution's pszName exactly, since CaseNamed finds the case by it.
    const char* name;
    // The rows whose bAvailable must be 1; every row not listed must have 0.
    std::set<int> carried;
    std::set<int> scrivoLanguages;
    std::set<int> vocoraLanguages;
    // 0 makes the run a Tavlo package, which the test expects from both IsTavloPackage() and
    // m_bTavloPackage.
    int nProductKind;
    int bUpgradeOnlyMode;
    int bAddVoicesMode;
};

// In each case a product's language set is empty exactly when its row is not carried: "addononly"
// lacks row 1 and so has no Scrivo language, but carries row 2 with the French Vocora.
const DistributionCase kDistributionCases[] = {
    {"addvoices", {3, 27, 39}, {}, {}, 1, 0, 1},
    {"normal", {1, 2, 3, 5, 23, 27, 39}, {LANGUAGE_FRENCH}, {LANGUAGE_FRENCH}, 1, 0, 0},
    {"upgradeonly", {0, 1, 3, 39}, {LANGUAGE_FRENCH}, {}, 1, 1, 0},
    {"tavlo", {0, 1}, {LANGUAGE_FRENCH}, {}, 0, 0, 0},
    {"german", {1, 2, 3, 5, 23, 28, 41}, {LANGUAGE_GERMAN}, {LANGUAGE_GERMAN}, 1, 0, 0},
    {"addononly", {2, 3, 39}, {}, {LANGUAGE_FRENCH}, 1, 0, 0},
};

// Answers null for a name without a case, which the caller must check before using the result.
const DistributionCase* CaseNamed(const char* name) {
    for (const DistributionCase& c : kDistributionCases) {
        if (std::strcmp(c.name, name) == 0)
            return &c;
    }
    return nullptr;
}

// Every distribution of the table, so that a new one without its case here fails.
class Distributions : public testing::TestWithParam<const Distribution*> {};

TEST_P(Distributions, FillTheRowsAndTheConfiguration) {
    const Distribution& distribution = *GetParam();
    const DistributionCase* const expected = CaseNamed(distribution.pszName);
    // Stops the test before the null pointer would be dereferenced below, and names the
    // distribution that needs a case.
    ASSERT_NE(expected, nullptr) << "no case for the distribution " << distribution.pszName;
    const DistributionCase& c = *expected;
    CSetupState state(distribution);
    for (int index = 0; index < NUM_COMPONENTS; ++index) {
        const ComponentStruct& row = state.m_Components[index];
        EXPECT_EQ(row.bAvailable, c.carried.count(index) ? 1 : 0) << c.name << " row " << index;
        // The default selection does not depend on the distribution. Row 13 is selected though
        // none of the cases carries it, and row 5 is not selected even where "normal" carries it.
        const bool selectedByDefault = index == 3 || (index >= 13 && index <= 43);
        EXPECT_EQ(row.bSelected, selectedByDefault ? 1 : 0) << c.name << " row " << index;
    }
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        EXPECT_EQ(state.m_Components[COMPONENT_SCRIVO].pLangStructs[language].bAvailable,
                  c.scrivoLanguages.count(language) ? 1 : 0)
            << c.name << " language " << language;
        EXPECT_EQ(state.m_Components[COMPONENT_VOCORA].pLangStructs[language].bAvailable,
                  c.vocoraLanguages.count(language) ? 1 : 0)
            << c.name << " language " << language;
    }
    EXPECT_EQ(state.m_nProductKind, c.nProductKind);
    EXPECT_EQ(state.IsUpgradeOnlyMode(), c.bUpgradeOnlyMode);
    EXPECT_EQ(state.IsAddVoicesMode(), c.bAddVoicesMode);
    EXPECT_EQ(state.IsTavloPackage(), c.nProductKind == 0 ? 1 : 0);
    EXPECT_EQ(state.m_bTavloPackage, c.nProductKind == 0 ? 1 : 0);
}

std::vector<const Distribution*> TableRows() {
    std::vector<const Distribution*> rows;
    // Taken by reference, because the address of a loop copy would be useless after the loop. The
    // pointers are used long after this function returns, so the distributions must outlive it.
    for (const Distribution& distribution : AllDistributions())
        rows.push_back(&distribution);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, Distributions, testing::ValuesIn(TableRows()),
                         [](const testing::TestParamInfo<const Distribution*>& info) {
                             // The name becomes part of the test's name, and GoogleTest accepts
                             // only letters, digits and underscores there, without duplicates.
                             return std::string(info.param->pszName);
                         });

// The names that the tests and the build use reach their rows, and only those: a misspelt name
// finds nothing rather than some other distribution.
TEST(Distributions, AreFoundByTheirNamesOnly) {
    for (const DistributionCase& c : kDistributionCases) {
        const Distribution* const found = FindDistribution(c.name);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_STREQ(found->pszName, c.name);
    }
    EXPECT_EQ(FindDistribution(""), nullptr);
    // A name one letter short, one letter too long or in another case must not match, so neither a
    // prefix comparison nor one that ignores case would pass.
    EXPECT_EQ(FindDistribution("addvoice"), nullptr);
    EXPECT_EQ(FindDistribution("addvoicess"), nullptr);
    EXPECT_EQ(FindDistribution("Normal"), nullptr);
}

TEST(Distributions, TheVariantTablesAreTheState) {
    // A copy of a distribution with one more variant changes that run only.
    Distribution custom = kNormalDistribution;
    custom.bScrivoVariantAvailable[LANGUAGE_GERMAN] = 1;
    custom.bAvailable[COMPONENT_ACAPELA_DE] = 1;
    // Both states exist before anything is checked. If they shared one variant table, the second
    // construction would overwrite the first, and the custom run would lose its German variant or
    // the normal run would gain it.
    CSetupState customState(custom);
    CSetupState normalState(kNormalDistribution);
    EXPECT_EQ(customState.m_Components[COMPONENT_SCRIVO].pLangStructs[LANGUAGE_GERMAN].bAvailable,
              1);
    // Row 44 uses the table of row 1, so the added variant shows there without being set
    // separately.
    EXPECT_EQ(customState.m_Components[44].pLangStructs[LANGUAGE_GERMAN].bAvailable, 1);
    EXPECT_EQ(customState.m_Components[COMPONENT_ACAPELA_DE].bAvailable, 1);
    EXPECT_EQ(normalState.m_Components[COMPONENT_SCRIVO].pLangStructs[LANGUAGE_GERMAN].bAvailable,
              0);
    EXPECT_EQ(normalState.m_Components[COMPONENT_ACAPELA_DE].bAvailable, 0);
}

TEST(Distributions, BuildDistributionIsTheDefaultBuild) {
    // Tied to the build's own choice: a build made for another distribution fails here.
    EXPECT_STREQ(BuildDistribution().pszName, "addvoices");
}

} // namespace
