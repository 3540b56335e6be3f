#pragma once

#include <string>
#include <vector>

class CStaticLanguageManager;
class CXmlDocument;

// Copies texts to new message ids when items of a screen are inserted,
// removed or moved, in every language of the screen.
class CPMRMessageDuplicator
{
public:
    // `source` is a snapshot of the owner's tables taken before the change: its
    // current element holds their "Languages". `owner` is the owner's selector,
    // bound to its list of tables (null: nothing happens). For each of the
    // first `count` items and each id format (one integer conversion, as in
    // "IDS_CTRL_BUTTON_%02d"), the text the snapshot has for number old + 1 is
    // stored under number new + 1. Because the texts come from the snapshot,
    // overlapping ranges renumber correctly; an id missing from the snapshot
    // copies the id itself. A language the snapshot lacks takes the texts of
    // the snapshot's default table; with no default table either it keeps its
    // texts (and nobody is told). The owner's selection is restored afterwards.
    static void DuplicateMessages(CXmlDocument &source, CStaticLanguageManager *owner, int count,
                                  const std::vector<int> &oldNumbers,
                                  const std::vector<int> &newNumbers,
                                  const std::vector<std::string> &formats);
};

// A message-id format filled with one number: the one conversion (%d, %i or %u,
// with optional "0" or "-" flags and a width) is replaced, "%%" becomes "%".
// Anything else after a "%" is kept as it stands.
std::string FormatMessageId(const std::string &format, int number);
