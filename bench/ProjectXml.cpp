/*
 * Builds a synthetic project as XML text of about a requested size, through one document object
 * whose current position moves as elements are entered and left. The helpers append one file entry
 * or one screen under that position, and each matches its EnterElement calls with LeaveElement
 * calls, so the next one lands beside it. The text grows in two loops that watch its length: file
 * entries up to seven tenths, then screens up to the full size.
 */
#include "ProjectXml.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"

#include <string>

namespace {

void addFile(CXmlDocument &doc, std::size_t n)
{
    const std::string number = std::to_string(n);
    doc.AddElementEx("FileEntry", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    doc.SetAttributeAt(doc.GetCurrentPosition(), "id", number);
    WriteXmlString(doc, "Source", "C:\\Users\\author\\Projects\\Sample App\\bin\\module" +
                                      number + ".dll");
    WriteXmlString(doc, "Destination", "%AppFolder%\\bin\\plugins");
    WriteXmlUInt64(doc, "Size", 1000 + n * 37);
    WriteXmlDWord(doc, "Attributes", 32);
    WriteXmlBool(doc, "Overwrite", n % 2);
    // A raw < or & would break the markup, so this value needs escaping on its way into the text.
    WriteXmlString(doc, "Description", "Module " + number + " of the <sample> & demo");
    WriteXmlStringList(doc, "Packages", "Package", {"Core", "Extras"});
    WriteXmlColor(doc, "Tint", 0x00336699, 'h');
    doc.LeaveElement();
}

void addScreen(CXmlDocument &doc, std::size_t n)
{
    doc.AddElementEx("Screen", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    WriteXmlInt(doc, "Type", 105);
    WriteXmlString(doc, "Name", "Welcome " + std::to_string(n));
    doc.AddElementEx("Events", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    doc.AddElementEx("Event", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    WriteXmlString(doc, "Name", "On Preload");
    WriteXmlString(doc, "Args", "");
    WriteXmlString(doc, "Script",
                   "-- These actions are performed before the screen is shown.\r\n"
                   "if SessionVar.Get(\"%ProductVer%\") < \"9.0\" and x > 1 then\r\n"
                   "    Dialog.Message(\"Notice\", \"Upgrading & keeping settings\");\r\n"
                   "end\r\n");
    doc.AddElementEx("BookMarks", CXmlDocument::BytesToBase64(nullptr, 0),
                     CXmlDocument::AddAsChild);
    doc.SetChildAttribute("count", "0");
    // One call leaves Event and the next leaves Events, so that the controls become children of
    // Screen.
    doc.LeaveElement();
    doc.LeaveElement();
    for (int c = 0; c < 4; ++c) {
        doc.AddElementEx("Control", {}, CXmlDocument::AddAsChild);
        doc.SetChildAttribute("type", std::to_string(c + 1));
        doc.SetChildAttribute("x", std::to_string(10 + c * 5));
        doc.SetChildAttribute("y", std::to_string(20 + c * 30));
        doc.SetChildAttribute("w", "300");
        doc.SetChildAttribute("h", "25");
        doc.EnterElement();
        WriteXmlString(doc, "Text", "IDS_CTRL_BUTTON_0" + std::to_string(c + 1));
        WriteXmlBool(doc, "Enabled", 1);
        doc.LeaveElement();
    }
    doc.LeaveElement();
}

} // namespace

std::string makeProjectXml(std::size_t bytes)
{
    CXmlDocument doc;
    doc.AddElementEx("DocumentData");
    doc.InsertNodeBefore(CXmlDocument::NodeProcessingInstruction,
                         "xml version=\"1.0\" encoding=\"iso-8859-1\"");
    // Puts the position back on DocumentData after the declaration went in ahead of it, so that
    // what follows goes under the root.
    doc.RewindDocument();
    doc.FindNextElement("DocumentData");
    doc.AddElementEx("ProjectData", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    WriteXmlString(doc, "Name", "Sample App");
    WriteXmlString(doc, "Version", "9.0.0.1");
    doc.LeaveElement();
    // Each list is written at the end of the text, as the project writer does.
    doc.AddElementEx("ArchiveFiles", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    // Dividing first keeps the product from overflowing: 1,000,000 gives 700,000. The length is
    // checked before each entry, so the last one may run past the mark, and a size below 10 gives
    // no entries.
    for (std::size_t n = 0; doc.GetDocument().size() < bytes / 10 * 7; ++n)
        addFile(doc, n);
    doc.LeaveElement();
    doc.AddElementEx("Screens", {}, CXmlDocument::AddAsChild);
    doc.EnterElement();
    for (std::size_t n = 0; doc.GetDocument().size() < bytes; ++n)
        addScreen(doc, n);
    return doc.GetDocument();
}
