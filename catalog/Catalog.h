// The component catalog's names: the catalog indices, the languages, LangStruct (one language
// variant of a multi-language product) and the codes and keys that are no row's. The rows
// themselves are catalog/CatalogTable.h's.
#pragma once

// LanguageId values.
constexpr int LANGUAGE_NONE = -1;
constexpr int LANGUAGE_ENGLISH = 0;
constexpr int LANGUAGE_FRENCH = 1;
constexpr int LANGUAGE_GERMAN = 2;
constexpr int LANGUAGE_SPANISH = 3;
constexpr int LANGUAGE_NORWEGIAN = 4;
constexpr int NUM_LANGUAGES = 5;

// Windows Installer product code of the old Babel text-to-speech engine, which the Acapela core
// replaces.
constexpr const char* BABEL_PRODUCT_CODE = "{9FBA2C5C-4A22-483A-A55C-C49485EE42F3}";

// The main product's registry key, below HKEY_LOCAL_MACHINE (where the upgrade marker lives)
// and below HKEY_CURRENT_USER (its per-user settings, which the clean-up removes).
constexpr const char* SCRIVO_REGISTRY_KEY = "SOFTWARE\\Scrivo";

constexpr int NUM_COMPONENTS = 65;
constexpr int NUMSCRIVO4_COMPONENTS = 44;
constexpr int NUMSCRIVO3_COMPONENTS = 11;

constexpr int COMPONENT_TAVLO = 0;
constexpr int COMPONENT_SCRIVO = 1;
constexpr int COMPONENT_VOCORA = 2;
constexpr int COMPONENT_ACAPELA_CORE = 3;
constexpr int COMPONENT_ACAPELA_UK = 4;
constexpr int COMPONENT_ACAPELA_NA = 5;
constexpr int COMPONENT_ACAPELA_FR = 6;
constexpr int COMPONENT_ACAPELA_CFR = 7;
constexpr int COMPONENT_ACAPELA_SA = 8;
constexpr int COMPONENT_ACAPELA_SE = 9;
constexpr int COMPONENT_ACAPELA_DE = 10;
constexpr int COMPONENT_ACAPELA_NO = 11;
constexpr int COMPONENT_ACAPELA_AUS = 12;
constexpr int COMPONENT_PRO_CA = 13;
constexpr int COMPONENT_PRO_CA_TEMPLATES = 14;
constexpr int COMPONENT_PRO_US = 15;
constexpr int COMPONENT_PRO_US_TEMPLATES = 16;
constexpr int COMPONENT_PRO_UK = 17;
constexpr int COMPONENT_PRO_UK_TEMPLATES = 18;
constexpr int COMPONENT_PRO_CF = 19;
constexpr int COMPONENT_PRO_CF_TEMPLATES = 20;
constexpr int COMPONENT_PRO_EUFR = 21;
constexpr int COMPONENT_PRO_EUFR_TEMPLATES = 22;
constexpr int COMPONENT_LOCALE_EN_US = 23;
constexpr int COMPONENT_LOCALE_EN_UK = 24;
constexpr int COMPONENT_LOCALE_EN_AUS = 25;
constexpr int COMPONENT_LOCALE_FR_CA = 26;
constexpr int COMPONENT_LOCALE_FR_EU = 27;
constexpr int COMPONENT_LOCALE_DE_EU = 28;
constexpr int COMPONENT_LOCALE_ES_US = 29;

// One language variant of a multi-language product: its display name and its setup program.
// Which variants a medium carries is the distribution's (catalog/Distribution.h).
struct LangStruct {
    const char* pszName;
    const char* pszSetupPath;
};
