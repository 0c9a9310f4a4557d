// The component catalog's rows and variant tables, and the checks that hold them together at
// compile time. One definition for the whole program: every file that reads a row reads this one.
#include "catalog/CatalogTable.h"

// Language variants of the main product and of the speech add-on, indexed by LanguageId. A
// distribution decides which of them it carries.
constexpr LangStruct kScrivoVariants[NUM_LANGUAGES] = {{"Scrivo", "Scrivo\\scrivosetup.exe"},
                                                       {"Scrivo", "Scrivo\\scrivosetup.exe"},
                                                       {"Scrivo", "ScrivoDE\\scrivosetup.exe"},
                                                       {"Scrivo", "ScrivoES\\scrivosetup.exe"},
                                                       {"Scrivo", "ScrivoNO\\scrivosetup.exe"}};
// Indexed by LanguageId, so the order of the entries matters. English and French share the plain
// "Vocora" folder, and German, Spanish and Norwegian add DE, ES and NO. Entry 0 also serves as the
// pattern against which the compile-time check compares the program part of the other four paths.
constexpr LangStruct kVocoraVariants[NUM_LANGUAGES] = {{"Vocora", "Vocora\\vocorasetup.exe"},
                                                       {"Vocora", "Vocora\\vocorasetup.exe"},
                                                       {"Vocora", "VocoraDE\\vocorasetup.exe"},
                                                       {"Vocora", "VocoraES\\vocorasetup.exe"},
                                                       {"Vocora", "VocoraNO\\vocorasetup.exe"}};

// The current generation's rows 0 to 43, in installation order.
constexpr CatalogEntry kCurrentRows[NUMSCRIVO4_COMPONENTS] = {
    /*  0 */ {"{F4C0F650-7C94-44DC-AA7A-E88459C4A953}", 3, 3, 3, "Tavlo",
              "{27461ADD-114D-41C4-8CA0-9D31078CC4D1}", 0, "Tavlo\\tavlosetup.exe", 0, 0, 0, 0,
              CatalogVariants::None, LANGUAGE_NONE},
    /*  1 */
    {"{8C93D857-423F-4798-B5E3-FFE5506E6F1A}", 4, 0, 96, "Scrivo",
     "{EDB3C7FB-0A05-4CFB-94EE-E0ED6077CF70}", 0, "Scrivo\\scrivosetup.exe", 0, 0, 1, 0,
     CatalogVariants::Scrivo, LANGUAGE_NONE},
    /*  2 */
    {"{C5E47E72-752E-435A-820B-4E59C57AD91F}", 4, 0, 96, "Vocora",
     "{813E87C4-1C29-4A76-A6A8-15A1D6E0C577}", 0, "Vocora\\vocorasetup.exe", 1, 1, 1, 0,
     CatalogVariants::Vocora, LANGUAGE_NONE},
    /*  3 */
    {"{745071DA-05BF-4980-AB66-207BBDE7A725}", 9, 1, 1, "Acapela Core Files",
     "{4AFC4908-10C0-4222-A678-33520EACCC92}", 0, "AcapelaCore\\acapelacoresetup.exe", 1, 1, 0, 0,
     CatalogVariants::None, LANGUAGE_NONE},
    /*  4 */
    {"{2D339FCF-AC8C-4D00-B2CB-02706659DE89}", 9, 1, 1,
     "Acapela United Kingdom English (Lucy and Graham)", "{3428B7BA-E804-4F89-BFDA-093DB0929BD1}",
     2, "AcapelaUK\\acapelauksetup.exe", 1, 1, 0, 1, CatalogVariants::None, LANGUAGE_ENGLISH},
    /*  5 */
    {"{7497C4C1-9673-42E2-A189-CE0025391128}", 9, 1, 1,
     "Acapela North American English (Heather and Ryan)", "{84F4D0DB-C95C-4086-A381-D3DBDAFA507D}",
     2, "AcapelaNA\\acapelanasetup.exe", 1, 1, 0, 1, CatalogVariants::None, LANGUAGE_ENGLISH},
    /*  6 */
    {"{0C91BDE5-E6FF-4E93-AC8F-D416F04745C0}", 9, 1, 1,
     "Acapela Fran\xe7"
     "ais europ\xe9"
     "en (Claire, Julie, Margaux, Antoine et Bruno)",
     "{E89B8FE7-60B0-44EE-B186-EE5A67C0BDF6}", 2, "AcapelaFR\\acapelafrsetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_FRENCH},
    /*  7 */
    {"{C9A8F79B-954F-442C-9A32-1A8849A8DD9F}", 9, 1, 1,
     "Acapela Fran\xe7"
     "ais canadien (Louise)",
     "{E4B765D2-D029-4508-81F3-AA0B244DAC82}", 2, "AcapelaCFR\\acapelacfrsetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_FRENCH},
    /*  8 */
    {"{B655845B-BC25-4393-8E44-C63A0A412DF2}", 9, 1, 1,
     "Acapela espa\xf1"
     "ol latinoamericano (Rosa)",
     "{878239A1-8647-43C5-99C2-9C1385A4D8A0}", 2, "AcapelaSA\\acapelasasetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_SPANISH},
    /*  9 */
    {"{E0B47D50-B512-4BEE-A648-0E832BF4AA5A}", 9, 1, 1,
     "Acapela espa\xf1"
     "ol europeo (Maria)",
     "{4C28E3DE-CD68-4DCC-8527-5529BDA6F1CF}", 2, "AcapelaSE\\acapelasesetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_SPANISH},
    /* 10 */
    {"{27948445-3E7B-4F34-8D89-5F5913B8E74D}", 9, 1, 1, "Acapela Deutsch (Sarah und Klaus)",
     "{F931EB94-D345-42FF-9682-931CE7D9DBC7}", 2, "AcapelaDE\\acapeladesetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_GERMAN},
    /* 11 */
    {"{477641C3-4AEC-4514-A4DF-F810FA0F768E}", 9, 1, 1, "Acapela Norwegian (Kari)",
     "{0FC2D898-149A-4B9D-B8BE-F260D24DEA10}", 2, "AcapelaNO\\acapelanosetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_NORWEGIAN},
    /* 12 */
    {"{0EFB8E17-4FCC-4217-9BDC-7A86493D5B59}", 9, 1, 1, "Acapela Australian English (Tyler)",
     "{70DC0A9B-83F7-4C4B-827A-48AA8B4C9F22}", 2, "AcapelaAUS\\acapelaaussetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_ENGLISH},
    /* 13 */
    {"{AFC1859E-7331-4ED3-AD40-AF5E151C4536}", 4, 0, 58, "Scrivo Pro Canadian Dictionary",
     "{C3C7E1DA-6BE0-45F5-8F1B-E2B0571F18CE}", 0, "ProDictionaries\\CA\\prodictionarysetup.exe", 1,
     1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 14 */
    {"{0B4608B8-B4FB-4B1D-9944-1DCA035C1ABF}", 4, 0, 58, "Scrivo Pro Canadian Templates",
     "{F175D50E-DCAB-4802-A75F-0D7882978C18}", 0, "ProTemplates\\CA\\protemplatessetup.exe", 1, 1,
     0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 15 */
    {"{B2F7C137-C626-4AC5-8017-9184249006C9}", 4, 0, 58, "Scrivo Pro US Dictionary",
     "{4783E925-0557-4A51-9381-2AD2291F7701}", 0, "ProDictionaries\\US\\prodictionarysetup.exe", 1,
     1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 16 */
    {"{E8FEB5C0-2DD7-4D5B-95F8-412A6308A1DC}", 4, 0, 58, "Scrivo Pro US Templates",
     "{7F6B86D5-F4C3-4CA8-915E-9F7821887A0E}", 0, "ProTemplates\\US\\protemplatessetup.exe", 1, 1,
     0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 17 */
    {"{225F762B-0228-4C41-BDAD-D35B974CB8F2}", 4, 0, 60, "Scrivo Pro UK Dictionary",
     "{660EF3AF-0CB7-4793-A9E9-51D5C76CAC08}", 0, "ProDictionaries\\UK\\prodictionarysetup.exe", 1,
     1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 18 */
    {"{BDB38365-F920-40CF-9C78-020D3A6F7CCF}", 4, 0, 60, "Scrivo Pro UK Templates",
     "{61BDB442-3BE9-40AD-BF9D-C67A2E355ED8}", 0, "ProTemplates\\UK\\protemplatessetup.exe", 1, 1,
     0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 19 */
    {"{0901156D-5983-4DDE-BCC6-5831E32A459D}", 4, 0, 67, "Scrivo Pro CF Dictionary",
     "{390347C2-883E-409A-BF2A-7EA120BB4162}", 0, "ProDictionaries\\CF\\prodictionarysetup.exe", 1,
     1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 20 */
    {"{A7594A79-AAB8-42FB-8806-8B5E27204D9D}", 4, 0, 67, "Scrivo Pro CF Templates",
     "{21857D97-2431-49AF-BB33-7D7D249464E4}", 0, "ProTemplates\\CF\\protemplatessetup.exe", 1, 1,
     0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 21 */
    {"{C4DD82EF-FA75-4BBC-B4BB-996458C83D7A}", 4, 0, 67, "Scrivo Pro EUFR Dictionary",
     "{8F78B8DA-EA01-439C-A1A2-05AB1701CD98}", 0, "ProDictionaries\\EUFR\\prodictionarysetup.exe",
     1, 1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 22 */
    {"{BFAB8BCF-5F4F-4B72-A3CF-98D7997551AA}", 4, 0, 67, "Scrivo Pro EUFR Templates",
     "{50F0E7F2-645A-4B2C-BBA4-18D70F0A1FAF}", 0, "ProTemplates\\EUFR\\protemplatessetup.exe", 1, 1,
     0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 23 */
    {"{D224EEDA-5799-40B2-BF32-6BABD4F11840}", 9, 1, 1, "Acapela English Locale (North America)",
     "{C25B5E46-9086-4A78-92D4-F616B6910B00}", 2, "AcapelaLocaleEnUS\\acapelalocaleenussetup.exe",
     1, 1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 24 */
    {"{85062E5A-69DB-460C-BEE8-A2446F1D5C4A}", 9, 1, 1, "Acapela English Locale (UK)",
     "{8B86AEAB-63A1-478D-A562-39444F5FE7C2}", 2, "AcapelaLocaleEnUK\\acapelalocaleenuksetup.exe",
     1, 1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 25 */
    {"{ABC4B7BA-3095-4E83-BBBD-761A2BA851F3}", 9, 1, 1, "Acapela English Locale (Australia)",
     "{B3A00D79-AEB4-4B7D-BAC3-B74698545C09}", 2, "AcapelaLocaleEnAUS\\acapelalocaleenaussetup.exe",
     1, 1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 26 */
    {"{1A3C383E-D313-43F4-ACBF-D5A3299A91FB}", 9, 1, 1, "Acapela French Locale (Canadian)",
     "{E2E9DE34-8FE0-48CB-B5F2-3EC4043E8CEA}", 2, "AcapelaLocaleFrCA\\acapelalocalefrcasetup.exe",
     1, 1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 27 */
    {"{EA9E8880-74F8-4297-A079-C6EF9FC6BD66}", 9, 1, 1, "Acapela French Locale (France)",
     "{7771E69D-3340-4716-8E78-2AEDDA6763D0}", 2, "AcapelaLocaleFrEU\\acapelalocalefreusetup.exe",
     1, 1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 28 */
    {"{3D475CBE-88BF-4A73-A1F7-3879E3AF8258}", 9, 1, 1, "Acapela German Locale",
     "{1315EA57-1496-4986-B7A4-3CA7AA3A2E58}", 2, "AcapelaLocaleDeEU\\acapelalocaledeeusetup.exe",
     1, 1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 29 */
    {"{E2F629CE-BADB-4DBF-A903-B4E834651D76}", 9, 1, 1, "Acapela Spanish Locale (North America)",
     "{33AE13C5-EF76-4885-9DC1-986159FD3E59}", 2, "AcapelaLocaleEsUS\\acapelalocaleesussetup.exe",
     1, 1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
    /* 30 */
    {"{25DCCAD6-C1A1-4743-A00B-BE484A40A652}", 9, 1, 1,
     "Acapela North American English \"Heather\"", "{DFD22611-BBC7-4367-9AC7-B7716CD5EF81}", 2,
     "AcapelaHeather\\acapelaheathersetup.exe", 1, 1, 0, 1, CatalogVariants::None,
     LANGUAGE_ENGLISH},
    /* 31 */
    {"{193BF002-7C20-48F4-9270-58CA50FE9A36}", 9, 1, 1, "Acapela North Amercan English \"Ryan\"",
     "{81AA23C0-774E-47A9-B4B2-C041A65BDE63}", 2, "AcapelaRyan\\acapelaryansetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_ENGLISH},
    /* 32 */
    {"{221752FF-FAA7-4B3D-A4A9-8F0D9A9D4E11}", 9, 1, 1, "Acapela UK English \"Lucy\"",
     "{DBB0C166-156D-486F-9B93-C4D099E72E0E}", 2, "AcapelaLucy\\acapelalucysetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_ENGLISH},
    /* 33 */
    {"{97F70591-93B6-4DBE-A5F9-23BF44CAE695}", 9, 1, 1, "Acapela UK English \"Graham\"",
     "{783D6E3A-1E5E-4262-AE79-9166006C6192}", 2, "AcapelaGraham\\acapelagrahamsetup.exe", 1, 1, 0,
     1, CatalogVariants::None, LANGUAGE_ENGLISH},
    /* 34 */
    {"{73910E40-49D9-4F59-8140-E4BBC169BC08}", 9, 1, 1,
     "Acapela Fran\xe7"
     "ais canadien \"Louise\"",
     "{C3A01BD0-EE40-4FEF-B8F7-C65FDEE4A7D9}", 2, "AcapelaLouise\\acapelalouisesetup.exe", 1, 1, 0,
     1, CatalogVariants::None, LANGUAGE_FRENCH},
    /* 35 */
    {"{A9A902C1-F8D7-4ED8-BCA4-01D5647D7374}", 9, 1, 1,
     "Acapela Fran\xe7"
     "ais europ\xe9"
     "en \"Claire\"",
     "{10C695ED-FA03-43F1-B8ED-A56F4FC1F367}", 2, "AcapelaClaire\\acapelaclairesetup.exe", 1, 1, 0,
     1, CatalogVariants::None, LANGUAGE_FRENCH},
    /* 36 */
    {"{8FDAE6E1-7AC8-4C63-8FC3-E0C56201AE75}", 9, 1, 1,
     "Acapela Fran\xe7"
     "ais europ\xe9"
     "en \"Bruno\"",
     "{282D43EC-7484-4571-908C-DE9AEDB5BC01}", 2, "AcapelaBruno\\acapelabrunosetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_FRENCH},
    /* 37 */
    {"{0C0444D7-7B2E-4FE2-92AA-F3AFA09312E3}", 9, 1, 1,
     "Acapela Fran\xe7"
     "ais europ\xe9"
     "en \"Margaux\"",
     "{7D786BD1-65E3-45DC-8D52-8DDE3AF28E9D}", 2, "AcapelaMargaux\\acapelamargauxsetup.exe", 1, 1,
     0, 1, CatalogVariants::None, LANGUAGE_FRENCH},
    /* 38 */
    {"{90AAFF94-D8CB-464B-AE19-DC451ADE7A21}", 9, 1, 1,
     "Acapela Fran\xe7"
     "ais europ\xe9"
     "en \"Julie\"",
     "{88198B57-104C-43E4-B7A3-1A8621C9D91C}", 2, "AcapelaJulie\\acapelajuliesetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_FRENCH},
    /* 39 */
    {"{193582D1-5802-4359-A0AA-B636577C718B}", 9, 1, 1,
     "Acapela Fran\xe7"
     "ais europ\xe9"
     "en \"Antoine\"",
     "{FE8F1047-D7CA-4D78-B13C-74303C7FF8EF}", 2, "AcapelaAntoine\\acapelaantoinesetup.exe", 1, 1,
     0, 1, CatalogVariants::None, LANGUAGE_FRENCH},
    /* 40 */
    {"{353166B3-2BE8-4724-B440-15855DDB6E9C}", 9, 1, 1,
     "Acapela espa\xf1"
     "ol latinoamericano \"Rosa\"",
     "{B857B67D-A603-4A0E-9267-4598C0AC1FB2}", 2, "AcapelaRosa\\acapelarosasetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_SPANISH},
    /* 41 */
    {"{9F624CD3-B71A-4718-B300-19673CA01F0B}", 9, 1, 1, "Acapela Deutsch \"Sarah\"",
     "{D3758B30-2980-4E4E-AD79-B26640A9699E}", 2, "AcapelaSarah\\acapelasarahsetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_GERMAN},
    /* 42 */
    {"{1C8B0B17-5DDD-430E-9D3E-936384090C9A}", 9, 1, 1, "Acapela Deutsch \"Klaus\"",
     "{C43FFAD8-E545-426C-A165-E5CABED57D21}", 2, "AcapelaKlaus\\acapelaklaussetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_GERMAN},
    /* 43 */
    {"{06FA962B-DAE2-4FBA-93EF-C20638DED950}", 9, 1, 1, "Acapela Australian English \"Tyler\"",
     "{8EC0489D-93D5-42D2-8B1E-94A1D4E2D6B8}", 2, "AcapelaTyler\\acapelatylersetup.exe", 1, 1, 0, 1,
     CatalogVariants::None, LANGUAGE_ENGLISH},
};

// The former French edition's rows 55 to 64, known only to detect and remove it (row 64 shares
// its product with row 11).
constexpr CatalogEntry
    kFrenchEditionRows[NUM_COMPONENTS - NUMSCRIVO4_COMPONENTS - NUMSCRIVO3_COMPONENTS] = {
        /* 55 */
        {"{CF228CB4-F0FC-45AC-AFDB-1E8696BCFD35}", 0, 0, 0, "Scrivo Fr",
         "{296F383A-EB3B-4299-93BA-5783EF1230A9}", 0, "ScrivoFr\\scrivofrsetup.exe", 0, 0, 0, 0,
         CatalogVariants::None, LANGUAGE_NONE},
        /* 56 */
        {"{E843A7BE-14CC-4587-AAD4-A2149E5085F6}", 0, 0, 0, "Vocora Fr",
         "{274991FD-A1FA-400C-AED6-B2160F9B4C0D}", 0, "VocoraFr\\vocorafrsetup.exe", 1, 1, 0, 0,
         CatalogVariants::None, LANGUAGE_NONE},
        /* 57 */
        {"{C576C458-4A66-4E35-9E72-9D16D705572F}", 0, 0, 0, "Acapela Fr Noyau",
         "{BD266996-C8AB-4B04-BE9A-87BC05D5E9DA}", 2, "AcapelaFrNoyau\\acapelafrnoyausetup.exe", 1,
         1, 0, 0, CatalogVariants::None, LANGUAGE_NONE},
        /* 58 */
        {"{B51F79C8-AB69-4F04-B48A-BD83C26003CE}", 0, 0, 0, "Acapela United Kingdom",
         "{FD7A52F1-26DE-42C1-8619-FE4A42F8282F}", 3, "AcapelaFrUK\\acapelafruksetup.exe", 1, 1, 0,
         0, CatalogVariants::None, LANGUAGE_NONE},
        /* 59 */
        {"{634162DC-9C63-4B25-8EDF-3D8EDA01F790}", 0, 0, 0,
         "Acapela nord-am\xe9"
         "ricain",
         "{8C1B8CCA-E309-4ABF-8FBF-2CC3942BB621}", 3, "AcapelaFrNA\\acapelafrnasetup.exe", 1, 1, 0,
         0, CatalogVariants::None, LANGUAGE_NONE},
        /* 60 */
        {"{D48E11B2-61B1-4779-B15B-80E047CA5137}", 0, 0, 0,
         "Acapela fran\xe7"
         "ais",
         "{BA98BF60-19F5-48EF-B987-6C2EE105396C}", 3, "AcapelaFrFR\\acapelafrfrsetup.exe", 1, 1, 0,
         0, CatalogVariants::None, LANGUAGE_NONE},
        /* 61 */
        {"{0256A7ED-3362-498C-8B94-C46CAF5F1E9A}", 0, 0, 0,
         "Acapela fran\xe7"
         "ais canadien (Louise)",
         "{803A5A3B-9BEE-40BE-886C-5C26B9AD3675}", 3, "AcapelaFrCFR\\acapelafrcfrsetup.exe", 1, 1,
         0, 0, CatalogVariants::None, LANGUAGE_NONE},
        /* 62 */
        {"{41CF6F21-81BA-459C-BCD9-519468FD8E53}", 0, 0, 0,
         "Acapela Espa\xf1"
         "ol",
         "{915D9041-26F8-4C41-B2DA-56DF0559C97C}", 3, "AcapelaFrES\\acapelafressetup.exe", 1, 1, 0,
         0, CatalogVariants::None, LANGUAGE_NONE},
        /* 63 */
        {"{979E5165-925B-4E9C-BEF3-9FF1CB004A27}", 0, 0, 0, "Acapela German",
         "{060AD5B4-CE8F-4F43-B274-DE5212715955}", 3, "AcapelaFrDE\\acapelafrdesetup.exe", 1, 1, 0,
         0, CatalogVariants::None, LANGUAGE_NONE},
        /* 64 */
        {"{477641C3-4AEC-4514-A4DF-F810FA0F768E}", 0, 0, 0, "Acapela Norwegian",
         "{0FC2D898-149A-4B9D-B8BE-F260D24DEA10}", 3, "AcapelaFrNO\\acapelafrnosetup.exe", 1, 1, 0,
         0, CatalogVariants::None, LANGUAGE_NONE},
};

// Row i + kPreviousGenerationOffset repeats row i, for rows 1 to 11.
constexpr int kPreviousGenerationOffset = NUMSCRIVO4_COMPONENTS - COMPONENT_SCRIVO;

// Joins the three groups of rows into one table at compile time: 44 current rows, 11 repeated ones
// and 10 of the French edition, 65 in all. The COMPONENT_ constants are positions in the result,
// so the order of the three loops and of the rows within them must not change without those
// constants.
constexpr CatalogRows AllCatalogRows() {
    // The braces zero every entry first. A constexpr function needs this under the older language
    // rules, which forbid an uninitialized local.
    CatalogRows all{};
    // One running index carries through the three loops, so each group starts where the last one
    // ended: 0, 44, then 55. Writing past row 64 would not be a constant expression and would stop
    // the build.
    int next = 0;
    for (const CatalogEntry& row : kCurrentRows)
        all.rows[next++] = row;
    // Copies rows 1 to 11 whole into places 44 to 54, with their codes, version, flags and
    // variants. With i = 0, row 1 lands at 44; with i = 10, row 11 lands at 54. An edit to one of
    // the source rows therefore changes its repeat as well.
    for (int i = 0; i < NUMSCRIVO3_COMPONENTS; ++i)
        all.rows[next++] = kCurrentRows[COMPONENT_SCRIVO + i];
    // Fills places 55 to 64. If the group had fewer rows than its declared size, the rest would
    // hold null pointers, and the row check below would fail to compile when it read them.
    for (const CatalogEntry& row : kFrenchEditionRows)
        all.rows[next++] = row;
    return all;
}

// Built during compilation, so the table is ready before any dynamic initialization runs and other
// files' static objects can read it. The extern declaration in the header gives it external
// linkage, which a constexpr variable would otherwise lack.
constexpr CatalogRows kCatalog = AllCatalogRows();

namespace catalog_checks {

// Exact, case-sensitive comparison usable in constant expressions, where strcmp is not. Both
// pointers must be non-null. The loop needs no end test for b: if b ends first, its terminator
// differs from the character in a and the loop stops.
constexpr bool SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    // Equal here means that both texts ended together. For "Scrivo" and "Scrivo Fr" the loop stops
    // with a terminator against a space, so the result is false.
    return *a == *b;
}

// Counts the characters before the terminator; an empty text gives 0. A null pointer is not
// accepted: reading it during constant evaluation is a compile error.
constexpr int TextLength(const char* text) {
    int length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

constexpr bool EndsWith(const char* text, const char* suffix) {
    const int textLength = TextLength(text);
    const int suffixLength = TextLength(suffix);
    // The length test must come first, because a suffix longer than the text would put the start
    // of the comparison before the text. For "Tavlo\tavlosetup.exe" (20 characters) and
    // "setup.exe" (9), the comparison starts at offset 11.
    return textLength >= suffixLength && SameText(text + textLength - suffixLength, suffix);
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
constexpr bool IsBracedGuid(const char* text) {
    // 32 digits, 4 dashes and 2 braces make 38 characters. The length is tested first so that
    // index 37 is known to lie within the text.
    if (TextLength(text) != 38 || text[0] != '{' || text[37] != '}') {
        return false;
    }
    for (int i = 1; i < 37; ++i) {
        const char c = text[i];
        // With the opening brace at index 0, the groups of 8, 4, 4, 4 and 12 digits fill 1 to 8,
        // 10 to 13, 15 to 18, 20 to 23 and 25 to 36, which leaves these four places for the
        // dashes.
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        // A dash place accepts nothing but a dash, and any other place nothing but a digit or A to
        // F. Refusing lower case matters because the codes are later compared character by
        // character: the same GUID in two spellings would pass as two products.
        if (dash ? c != '-' : !hex) {
            return false;
        }
    }
    return true;
}

// A folder (or folder tree) below the medium's root, a backslash and a program "...setup.exe".
constexpr bool IsSetupPath(const char* path) {
    // A leading backslash would make the path rooted instead of relative to the medium.
    if (path[0] == '\\' || path[0] == '\0' || !EndsWith(path, "setup.exe")) {
        return false;
    }
    int separators = 0;
    for (const char* p = path; *p != '\0'; ++p) {
        // The colon rules out a drive letter and the slash a second kind of separator. Reading
        // p[1] stays within the text, since *p is not the terminator and p[1] is at worst the
        // terminator itself.
        if (*p == ':' || *p == '/' || (*p == '\\' && p[1] == '\\')) {
            return false;
        }
        separators += *p == '\\' ? 1 : 0;
    }
    // The program must lie in at least one folder. A bare "setup.exe" passes the ending test but
    // has no separator and fails here; "ProDictionaries\CA\prodictionarysetup.exe" has two and
    // passes.
    return separators >= 1;
}

// Checks that each path is the folder name, the language's suffix and then the same remainder as
// in entry 0. The folder name is also the display name expected of every variant. Taking the array
// by reference fixes its length at NUM_LANGUAGES, so a table of another size does not compile.
constexpr bool VariantTableWellFormed(const LangStruct (&variants)[NUM_LANGUAGES],
                                      const char* folder) {
    // Indexed by LanguageId, like the tables. The two empty suffixes let English and French name
    // the same folder; a new language needs an entry here as well as in both tables.
    const char* const suffixes[NUM_LANGUAGES] = {"", "", "DE", "ES", "NO"};
    for (int language = 0; language < NUM_LANGUAGES; ++language) {
        const char* path = variants[language].pszSetupPath;
        const int folderLength = TextLength(folder);
        // A path shorter than the folder name is caught at its own terminator, which differs from
        // the expected character, so the loop does not read beyond it.
        for (int i = 0; i < folderLength; ++i) {
            if (path[i] != folder[i]) {
                return false;
            }
        }
        // What follows the folder name: for "ScrivoDE\scrivosetup.exe" and "Scrivo", six
        // characters are skipped and "DE\scrivosetup.exe" is left.
        const char* rest = path + folderLength;
        const int suffixLength = TextLength(suffixes[language]);
        for (int i = 0; i < suffixLength; ++i) {
            if (rest[i] != suffixes[language][i]) {
                return false;
            }
        }
        // The backslash must follow the suffix at once, so a folder such as "ScrivoDEX" is
        // refused. The last comparison sets "\scrivosetup.exe" of this variant against the same
        // part of entry 0. Entry 0 is the first to go through the loop, so its folder prefix is
        // already proven when later languages skip over it.
        if (rest[suffixLength] != '\\' || !IsSetupPath(path) ||
            !SameText(variants[language].pszName, folder) ||
            !SameText(rest + suffixLength, variants[0].pszSetupPath + folderLength)) {
            return false;
        }
    }
    return true;
}

// Tests each row by itself, on the joined table, so the repeated rows 44 to 54 are covered too.
// Relations between rows are left to ProductCodesDistinct. The first bad row ends the check, and
// the compiler reports the failed assertion without naming the row.
constexpr bool RowsWellFormed() {
    for (int i = 0; i < NUM_COMPONENTS; ++i) {
        const CatalogEntry& row = kCatalog[i];
        // Zero is a valid version number and a valid count of parent levels; negative values are
        // refused.
        if (!IsBracedGuid(row.pszProductCode) || !IsBracedGuid(row.pszComponentCode) ||
            !IsSetupPath(row.pszSetupPath) || TextLength(row.pszName) == 0 || row.nMajor < 0 ||
            row.nMinor < 0 || row.nBuild < 0 || row.nParentLevels < 0) {
            return false;
        }
        // With the offset of 43 these are rows 1, 2, 44 and 45. The repeats count because they are
        // copied with their flag and variant kind.
        const bool multiLanguageRow = i == COMPONENT_SCRIVO || i == COMPONENT_VOCORA ||
                                      i == COMPONENT_SCRIVO + kPreviousGenerationOffset ||
                                      i == COMPONENT_VOCORA + kPreviousGenerationOffset;
        // The flag and the variant kind state the same fact twice, and both must agree with the
        // row's position. This makes VariantsOf return a table for exactly the rows whose flag is
        // set.
        if ((row.bMultiLanguageProduct != 0) != multiLanguageRow ||
            (row.variants != CatalogVariants::None) != multiLanguageRow) {
            return false;
        }
        // A row that uses another component's install folder must name row 1. Where the flag is 0,
        // the component number is not checked.
        if (row.bUseOtherInstallDir != 0 && row.nInstallDirComponent != COMPONENT_SCRIVO) {
            return false;
        }
        // A voice's language must be a valid index into arrays of NUM_LANGUAGES entries.
        if (row.bIsVoice != 0 && (row.nLanguage < 0 || row.nLanguage >= NUM_LANGUAGES)) {
            return false;
        }
        // Covers rows 1 and 2, whose language is not a catalog constant, and the French edition's
        // rows, which carry no voice flag even where their names are those of voices.
        if (row.bIsVoice == 0 && row.nLanguage != LANGUAGE_NONE) {
            return false;
        }
        // True from row 55 on. These rows must keep version 0.0.0, so giving one a real version
        // breaks the build.
        const bool frenchEdition = i >= NUMSCRIVO4_COMPONENTS + NUMSCRIVO3_COMPONENTS;
        if (frenchEdition && (row.nMajor != 0 || row.nMinor != 0 || row.nBuild != 0)) {
            return false;
        }
    }
    return true;
}

// Two rows share a product only where one row repeats another.
constexpr int ProductRowOf(int index) {
    // Maps a repeated row to its source: 44 gives 1 and 54 gives 11. Two rows stand for the same
    // product exactly when this function returns the same number for both.
    if (index >= NUMSCRIVO4_COMPONENTS && index < NUMSCRIVO4_COMPONENTS + NUMSCRIVO3_COMPONENTS) {
        return index - kPreviousGenerationOffset;
    }
    // Row 64 maps to row 11, so rows 11, 54 and 64 form one group of three. Any other row stands
    // for itself.
    return index == NUM_COMPONENTS - 1 ? COMPONENT_ACAPELA_NO : index;
}

// Compares every pair of rows once and works in both directions: two unrelated rows with the same
// code fail, and so do two rows declared as one product whose codes differ.
constexpr bool ProductCodesDistinct() {
    for (int i = 0; i < NUM_COMPONENTS; ++i) {
        // The old engine is not a catalog row, so its code must not match one; otherwise that code
        // would no longer tell the two apart.
        if (SameText(kCatalog[i].pszProductCode, BABEL_PRODUCT_CODE)) {
            return false;
        }
        for (int j = i + 1; j < NUM_COMPONENTS; ++j) {
            const bool shared = ProductRowOf(i) == ProductRowOf(j);
            // Rows 3 and 46 both map to 3, so their codes must be equal. Rows 4 and 32 map to
            // themselves, so their codes must differ. A new row that repeats an existing product
            // needs its own case in ProductRowOf, or the build stops here.
            if (SameText(kCatalog[i].pszProductCode, kCatalog[j].pszProductCode) != shared) {
                return false;
            }
        }
    }
    return true;
}

// Checked separately because the code is in no row. The comparison with the rows also relies on
// its being written in the same upper-case form as theirs.
static_assert(IsBracedGuid(BABEL_PRODUCT_CODE), "the Babel product code is a braced GUID");
static_assert(VariantTableWellFormed(kScrivoVariants, "Scrivo"),
              "Scrivo variants: one folder per language, the same setup program");
static_assert(VariantTableWellFormed(kVocoraVariants, "Vocora"),
              "Vocora variants: one folder per language, the same setup program");
static_assert(RowsWellFormed(), "every row: codes, setup path, version, flags, language");
// Row 64 is written out by hand instead of being copied, so its codes could drift from those of
// row 11. The component code needs this assertion because ProductCodesDistinct compares product
// codes alone. Name, version, setup path and parent levels do differ between the two rows and are
// not compared.
static_assert(SameText(kCatalog[NUM_COMPONENTS - 1].pszProductCode,
                       kCatalog[COMPONENT_ACAPELA_NO].pszProductCode) &&
                  SameText(kCatalog[NUM_COMPONENTS - 1].pszComponentCode,
                           kCatalog[COMPONENT_ACAPELA_NO].pszComponentCode),
              "the French edition's Norwegian voice is the product of row 11");
static_assert(ProductCodesDistinct(), "no two rows share a product unless one repeats the other");

} // namespace catalog_checks

// The result points to the first of NUM_LANGUAGES entries in a static table, so it stays valid for
// the whole run and is not to be freed. An index outside 0 to 64 gives null, the same answer as a
// row without variants, so callers cannot tell the two cases apart.
const LangStruct* VariantsOf(int index) {
    if (index < 0 || index >= NUM_COMPONENTS)
        return nullptr;
    // The choice follows the row's own data, not its number, so row 45, a copy of row 2, gives the
    // Vocora table without a case of its own. With no default label, a compiler can warn when a
    // new CatalogVariants value is not handled here.
    switch (kCatalog[index].variants) {
    case CatalogVariants::Scrivo:
        return kScrivoVariants;
    case CatalogVariants::Vocora:
        return kVocoraVariants;
    case CatalogVariants::None:
        break;
    }
    return nullptr;
}
