#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Fills an HTML template with values. Markers are HTML comments, so one left
// unfilled does not show: a value marker "<!--*NAME*-->" stands for a value;
// a repeat block "<!--*REPEAT:NAME=" row template "*-->" holds the form of
// one row, whose placeholders are written "*KEY*". Filled rows go in front of
// their block, which stays in the text. Markers and placeholders match
// ignoring case; a repeat block's opening matches exactly.
//
// A report object serves one report: set the two paths, LoadTemplateFile,
// fill markers and rows, then Save or OpenReport.
class CHTMLProjectReportGenerator
{
public:
    // Load results.
    enum LoadResult : int { Loaded = 0, NotFound = 1, CannotOpen = 2, TooLarge = 3 };
    // The largest template that loads, in bytes.
    static constexpr std::uint64_t kMaxTemplateSize = 2000000;

    using RowValues = std::vector<std::pair<std::string, std::string>>;

    CHTMLProjectReportGenerator() = default;
    virtual ~CHTMLProjectReportGenerator() = default;

    // Fills the text; a concrete report does its work here. Nothing here.
    virtual void Generate() {}

    // Reads the template at `path` into `text` (only on Loaded). A zero byte
    // cuts off the rest of the 1024-byte piece it is read in.
    [[nodiscard]] static int LoadTemplate(const std::string &path, std::string &text);
    [[nodiscard]] bool LoadTemplateFile();
    // Writes the text's bytes through pm::SaveFile: 0 written, 1 not (the file
    // that was there stays as it was).
    [[nodiscard]] static int WriteTextFile(const std::string &path, std::string_view text);
    [[nodiscard]] bool Save();
    // Saves, then shows the file with the desktop's program for it.
    [[nodiscard]] bool OpenReport();

    // Replaces every value marker of that name by the value. The value goes
    // in as it is given; the search goes on after it, so a value that holds
    // its own marker is inserted once.
    void ReplaceMarker(std::string_view name, std::string_view value);
    // The row template of the named repeat block; "" when there is none.
    std::string GetRepeatBlock(std::string_view name) const;
    // Fills the row's placeholders in list order and puts the row in front of
    // the named block (at the start of the text when there is no such block).
    void AddRepeatRow(std::string row, const RowValues &values, std::string_view name);

    std::string m_OutputPath;
    std::string m_TemplatePath;
    std::string m_Text;
};
