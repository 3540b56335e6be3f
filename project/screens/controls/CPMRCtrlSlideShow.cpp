/*
 * Holds a billboard's settings, moves them to and from the archive and the XML form, and passes
 * them to an embedded slide show that does the painting. CreateWnd fills the show with settings
 * and files but does not start it. The first Draw afterwards gives the show its real place and
 * starts it at slide 0, and m_Prepared records that this has happened. DestroyWnd clears just that
 * flag, so the show object and its pictures live on until the next CreateWnd refills them.
 * CollectImages works without the show and needs only the list of names.
 */
#include "project/screens/controls/CPMRCtrlSlideShow.h"

#include "project/screens/drawing/ScreenCanvas.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "project/screens/windows/ScreenWindow.h"
#include "project/screens/windows/ScreenWindowFactory.h"
#include "platform/HostFile.h"

#include "foundation/files/FileSystemInfo.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

namespace {

// Flags are stored as unsigned numbers in the XML form.
void readFlag(CXmlDocument &doc, std::string_view name, std::int32_t &flag)
{
    std::uint32_t value = static_cast<std::uint32_t>(flag);
    // When the read reports failure the flag keeps the value it had, so a default set in the class
    // survives.
    if (ReadXmlUInt(doc, name, value))
        flag = static_cast<std::int32_t>(value);
}

void writeFlag(CXmlDocument &doc, std::string_view name, std::int32_t flag)
{
    // The cast keeps all 32 bits: -1 is handed on as 4294967295, and readFlag's cast turns that
    // back into -1.
    WriteXmlUInt(doc, name, static_cast<std::uint32_t>(flag));
}

// A picture's path as the project stores it, found where the project's build
// reads it.
bool isExistingFile(const std::string &path)
{
    pm::FileStatus status;
    // A directory at that path does not count as a picture.
    return GetFileStatus(pm::screenProjectServices().ProjectFile(path).native(), status)
           && (status.attributes & pm::kFileAttributeDirectory) == 0;
}

} // namespace

const pm::ArchiveClass &CPMRCtrlSlideShow::archiveClass()
{
    return ControlArchiveClass<CPMRCtrlSlideShow>("CPMRCtrlSlideShow");
}

// Known before the first archive that names it is read.
static const bool registeredCPMRCtrlSlideShow = (CPMRCtrlSlideShow::archiveClass(), true);

// The factory may give no slide show, so m_SlideShow has to be tested before each use.
CPMRCtrlSlideShow::CPMRCtrlSlideShow() : m_SlideShow(pm::screenWindowFactory().CreateSlideShow())
{
    // The control factory makes this class for code 13, so the two numbers must agree.
    m_Type = 13;
    SetRect({0, 0, 200, 100}, {0, 0});
}

CPMRCtrlSlideShow::~CPMRCtrlSlideShow() = default;

void CPMRCtrlSlideShow::Serialize(pm::Archive &ar)
{
    CPMRCtrlBase::Serialize(ar);
    ar.serializeRecordVersion();
    // The values carry no names in the archive. Both branches must therefore keep the same order:
    // the list first, then the eleven settings from m_TransparentBackground to m_NoEnlarge.
    if (ar.isStoring()) {
        // Names of the image list: the runtime finds each picture there.
        ar.writeCount(m_ImageFiles.size());
        for (const std::string &file : m_ImageFiles)
            ar << pm::RuntimePathField(pm::StoredPath(file));
        ar << m_TransparentBackground << m_BackColor << m_ShowBorder << m_BorderColor
           << m_ResizeMode << m_Timer << m_AutoStart << m_Loop << m_Shuffle
           << m_ShowTransitions << m_NoEnlarge;
    } else {
        ar.readStringList(m_ImageFiles);
        ar >> m_TransparentBackground >> m_BackColor >> m_ShowBorder >> m_BorderColor
            >> m_ResizeMode >> m_Timer >> m_AutoStart >> m_Loop >> m_Shuffle
            >> m_ShowTransitions >> m_NoEnlarge;
    }
}

bool CPMRCtrlSlideShow::LoadXml(CXmlDocument &doc)
{
    // Without a "Control" the position is not inside one: read nothing.
    if (!CPMRCtrlBase::LoadXml(doc))
        return false;
    ReadXmlStringList(doc, "ImageFiles", "SlideImage", m_ImageFiles);
    readFlag(doc, "TransparentBackground", m_TransparentBackground);
    ReadXmlColor(doc, "BackColor", m_BackColor);
    readFlag(doc, "ShowBorder", m_ShowBorder);
    ReadXmlColor(doc, "BorderColor", m_BorderColor);
    ReadXmlInt(doc, "ResizeMode", m_ResizeMode);
    ReadXmlULong(doc, "Timer", m_Timer);
    readFlag(doc, "AutoStart", m_AutoStart);
    readFlag(doc, "Loop", m_Loop);
    readFlag(doc, "Shuffle", m_Shuffle);
    readFlag(doc, "ShowTransitions", m_ShowTransitions);
    readFlag(doc, "NoEnlarge", m_NoEnlarge);
    // Leaves the element that the base class entered; the early return above must not do this.
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlSlideShow::SaveXml(CXmlDocument &doc, bool withRect) const
{
    // The base part leaves its element open so that the fields below land inside it; LeaveElement
    // at the end closes it.
    CPMRCtrlBase::SaveXml(doc, withRect);
    WriteXmlStringList(doc, "ImageFiles", "SlideImage", m_ImageFiles);
    writeFlag(doc, "TransparentBackground", m_TransparentBackground);
    WriteXmlColor(doc, "BackColor", m_BackColor, 'h');
    writeFlag(doc, "ShowBorder", m_ShowBorder);
    WriteXmlColor(doc, "BorderColor", m_BorderColor, 'h');
    WriteXmlInt(doc, "ResizeMode", m_ResizeMode);
    WriteXmlDWord(doc, "Timer", m_Timer);
    writeFlag(doc, "AutoStart", m_AutoStart);
    writeFlag(doc, "Loop", m_Loop);
    writeFlag(doc, "Shuffle", m_Shuffle);
    writeFlag(doc, "ShowTransitions", m_ShowTransitions);
    writeFlag(doc, "NoEnlarge", m_NoEnlarge);
    doc.LeaveElement();
    return true;
}

bool CPMRCtrlSlideShow::CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen,
                                  pm::Point offset, pm::Point)
{
    if (!AttachToScreen(screen, offset))
        return false;
    // Clears m_Prepared, so the next Draw places the show anew and begins at slide 0.
    DestroyWnd();
    // Without a slide show the control still counts as created; Draw then paints nothing.
    if (!m_SlideShow)
        return true;
    CBWSlideShowCtrl &show = *m_SlideShow;
    // DestroyWnd leaves the show's pictures alone, so those of an earlier CreateWnd would
    // otherwise remain beside the ones added below.
    show.RemoveAllImages();
    // The sense is reversed here: a transparent background of 0 means that the show fills its
    // area.
    show.SetFillBackground(m_TransparentBackground == 0);
    show.SetBackColor(m_BackColor);
    show.SetShowBorder(m_ShowBorder != 0);
    show.SetBorderColor(m_BorderColor);
    show.SetLoop(m_Loop != 0);
    // The stored rectangle, without offset or origin: the first draw moves it.
    show.SetDisplayRect(m_Rect);
    show.SetNoEnlarge(m_NoEnlarge != 0);
    show.SetResizeMode(m_ResizeMode);
    show.SetShowTransitions(m_ShowTransitions != 0);
    show.SetNotifyWindow(parent);
    show.SetTimerInterval(m_Timer);
    show.SetOwnerControl(this);
    show.SetShuffle(m_Shuffle != 0);
    // The show is given the files themselves; the control keeps the names
    // as the project stores them.
    for (const std::string &file : m_ImageFiles)
        show.AddImageFile(pm::screenProjectServices().ProjectFile(file).native(), -1);
    return true;
}

void CPMRCtrlSlideShow::DestroyWnd()
{
    m_Prepared = false;
}

void CPMRCtrlSlideShow::Draw(pm::ScreenWindow *window, pm::ScreenCanvas &dc, pm::Point origin)
{
    if (!window || !m_SlideShow)
        return;
    CBWSlideShowCtrl &show = *m_SlideShow;
    const pm::Rect r = GetDisplayRect(origin);
    if (!m_Prepared) {
        show.SetDisplayRect(r);
        // Set before ShowSlide, so a Draw arriving during that call would not start slide 0 a
        // second time.
        m_Prepared = true;
        show.ShowSlide(0);
    } else if (show.GetDisplayRect() != r) {
        // A moved billboard goes on with the current picture.
        show.SetDisplayRect(r);
    }
    // The buffer may be null, and painting then goes straight to the screen's canvas. It is held
    // in a local because the show paints into it by reference.
    std::unique_ptr<pm::ScreenCanvas> buffer = dc.CreateBufferedCanvas(show.GetDisplayRect());
    show.Draw(window, buffer ? *buffer : dc);
}

bool CPMRCtrlSlideShow::CollectImages() const
{
    pm::ScreenProjectServices &services = pm::screenProjectServices();
    for (const std::string &file : m_ImageFiles) {
        // Checking and adding alternate, so a failure does not undo earlier additions. With three
        // names and the second file absent, the first is already in the build's list, the third is
        // not looked at, and the result is false. An empty list gives true.
        if (!isExistingFile(file))
            return false;
        services.AddImage(file, kImageKind);
    }
    return true;
}
