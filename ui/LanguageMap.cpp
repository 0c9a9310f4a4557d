// The language map: from the English number of a message to its number in the run's language.
#include "ui/LanguageMap.h"

#include "catalog/Catalog.h"

namespace {

// One row per message: its numbers in English, French, German, Spanish and Norwegian, indexed
// by LanguageId. Norwegian runs use the English texts, so column 4 repeats column 0.
constexpr unsigned LanguageStringMap[28][NUM_LANGUAGES] = {
    {61204, 61225, 61245, 61265, 61204}, {61205, 61226, 61246, 61266, 61205},
    {61206, 61227, 61247, 61267, 61206}, {61207, 61228, 61248, 61268, 61207},
    {61208, 61229, 61249, 61269, 61208}, {61209, 61230, 61250, 61270, 61209},
    {61210, 61231, 61251, 61271, 61210}, {61211, 61232, 61252, 61272, 61211},
    {61212, 61233, 61253, 61273, 61212}, {61213, 61234, 61254, 61274, 61213},
    {61214, 61235, 61255, 61275, 61214}, {61215, 61236, 61256, 61276, 61215},
    {61216, 61237, 61257, 61277, 61216}, {61217, 61238, 61258, 61278, 61217},
    {61218, 61239, 61259, 61279, 61218}, {61219, 61240, 61260, 61280, 61219},
    {61220, 61241, 61261, 61281, 61220}, {61221, 61242, 61262, 61282, 61221},
    {61222, 61243, 61263, 61283, 61222}, {61223, 61244, 61264, 61284, 61223},
    {61285, 61286, 61287, 61288, 61285}, {61289, 61290, 61291, 61292, 61289},
    {61293, 61294, 61295, 61296, 61293}, {61297, 61298, 61299, 61300, 61297},
    {61301, 61302, 61303, 61304, 61301}, {61305, 61306, 61307, 61308, 61305},
    {61309, 61310, 61311, 61312, 61309}, {61314, 61315, 61316, 61317, 61314},
};

} // namespace

unsigned LocalizeId(int nLanguage, unsigned nEnglishId) {
    const int language = nLanguage;
    if (language < LANGUAGE_FRENCH || language > LANGUAGE_NORWEGIAN)
        return nEnglishId;
    for (const auto& row : LanguageStringMap) {
        if (row[LANGUAGE_ENGLISH] == nEnglishId)
            return row[language];
    }
    return nEnglishId;
}
