#pragma once

#include <string>
#include <string_view>
#include <vector>

class CPMRLanguageFile;
class CPMRScreenBase;

namespace pm {

// A category of the Select Packages screen's own tree has no item number.
inline constexpr int kNoItemNumber = -99;

// The message ids of a category's name and description: numbered by the
// category number + 1 in three digits and, for the tree control with this item
// number on a Custom screen, the item number in two digits before it.
std::string CategoryNameId(int itemNumber, int category);
std::string CategoryDescriptionId(int itemNumber, int category);
// The name a category gets until the author names it: "Category001" for 0.
std::string DefaultCategoryName(int category);

// The texts of one category in the category dialog, exchanged with the
// screen's selected language. A text missing in that language becomes its
// default (the default name, an empty description), which is added to every
// language of the screen that lacks it. The messages created so are recorded:
// a cancelled dialog takes them back with UndoCreatedTexts, so a category that
// was never added leaves no texts behind.
class CategoryTextExchange
{
public:
    CategoryTextExchange(CPMRScreenBase *screen, int itemNumber, int category);

    // False, touching nothing, without a screen or a selected language.
    bool Load(std::string &name, std::string &description);
    // Stores the texts in the selected language; a text whose message is
    // missing there is replaced by its default as in Load.
    bool Save(std::string &name, std::string &description);
    // Removes the messages this exchange created, from the tables it created
    // them in; texts that were there before stay.
    void UndoCreatedTexts();
    bool CreatedTexts() const { return !m_created.empty(); }

private:
    bool exchange(std::string &name, std::string &description, bool save);
    void exchangeOne(const std::string &id, const std::string &fallback, std::string &text,
                     bool save);

    struct Created
    {
        std::string id;
        std::vector<const CPMRLanguageFile *> tables;
    };

    CPMRScreenBase *m_screen;
    int m_itemNumber;
    int m_category;
    std::vector<Created> m_created;
};

} // namespace pm
