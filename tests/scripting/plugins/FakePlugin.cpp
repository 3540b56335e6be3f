// A stand-in action plugin for the tests, built several times with different
// answers (see ../CMakeLists.txt): FAKE_NAME_MODE picks how the name query
// behaves, FAKE_ACTIONS which action XML it hands over, FAKE_SDK (when
// defined) the interface level it reports.
#include <cstdio>
#include <cstring>

#ifndef FAKE_NAME
#define FAKE_NAME "Fake Plugin"
#endif
#ifndef FAKE_NAME_MODE
#define FAKE_NAME_MODE 0
#endif
#ifndef FAKE_ACTIONS
#define FAKE_ACTIONS 0
#endif

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int copyText(const char *text, char *buffer, int *size)
{
    const int needed = static_cast<int>(std::strlen(text));
    if (*size <= needed) {
        *size = needed;
        return -1;
    }
    std::memcpy(buffer, text, static_cast<std::size_t>(needed) + 1);
    return 0;
}

const char *actionXml()
{
    switch (FAKE_ACTIONS) {
    case 1:
        return "<ActionTemplates><Action><Name>Fake.Hello</Name><ReturnValueType>nil</ReturnValueType>"
               "<Arguments><Arg><Name>Who</Name><EasyMode><Default>\"World\"</Default></EasyMode></Arg>"
               "</Arguments></Action><Action><Name>Dialog.Message</Name></Action></ActionTemplates>";
    case 2:
        return "<ActionTemplates><Action><Name>Fake.Hello</Name></Action>"
               "<Action><Name>Other.Action</Name><ReturnValueType>boolean</ReturnValueType></Action>"
               "</ActionTemplates>";
    case 3:
        return "<ActionTemplates><Action><Name>Broken";
    case 4:
        return "<SomethingElse><Action><Name>Never.Read</Name></Action></SomethingElse>";
    default:
        return "<ActionTemplates/>";
    }
}

} // namespace

FAKE_EXPORT int bwPlg_GetPluginName(char *buffer, int *size)
{
    (void)buffer;
    (void)size;
#if FAKE_NAME_MODE == 1
    // Says it needs 40 bytes until it is given 41, and then shows that size.
    if (*size != 41) {
        *size = 40;
        return -1;
    }
    std::snprintf(buffer, static_cast<std::size_t>(*size), "second call with size %d", *size);
    return 0;
#elif FAKE_NAME_MODE == 2
    *size = FAKE_STORED_SIZE;
    return -1;
#elif FAKE_NAME_MODE == 3
    *size = 40;
    return -1;
#elif FAKE_NAME_MODE == 4
    std::memset(buffer, 'x', static_cast<std::size_t>(*size));
    return 0;
#elif FAKE_NAME_MODE == 5
    std::memcpy(buffer, "Before\0After", 13);
    return 0;
#elif FAKE_NAME_MODE == 6
    constexpr int largest = 16 * 1024 * 1024;
    if (*size <= largest) {
        *size = largest;
        return -1;
    }
    std::memset(buffer, 0, static_cast<std::size_t>(*size));
    std::memcpy(buffer, "largest size", 12);
    return 0;
#else
    return copyText(FAKE_NAME, buffer, size);
#endif
}

FAKE_EXPORT int bwPlg_GetPluginVersion(char *buffer, int *size)
{
    return copyText("1.2.3.4", buffer, size);
}

FAKE_EXPORT int bwPlg_GetAuthorInfo(char *buffer, int *size)
{
    return copyText("Made for the tests", buffer, size);
}

FAKE_EXPORT int bwPlg_GetPluginActionXML(char *buffer, int *size)
{
    return copyText(actionXml(), buffer, size);
}

FAKE_EXPORT int bwPlg_GetLuaVersion(char *buffer, int *size)
{
    return copyText("5.1", buffer, size);
}

#ifdef FAKE_SDK
FAKE_EXPORT int bwPlg_GetSDKVersion()
{
    return FAKE_SDK;
}
#endif

// Answers yes only when handed its own folder; a high byte alone is a no.
FAKE_EXPORT int bwPlg_ShowHelpForPlugin(char *pluginFolder, void *)
{
    const std::size_t length = std::strlen(pluginFolder);
    return length > 0 && pluginFolder[length - 1] != '/' ? 1 : 0x100;
}

FAKE_EXPORT int bwPlg_ShowHelpForAction(char *actionName, char *, void *)
{
    return std::strcmp(actionName, "Fake.Hello") == 0 ? 1 : 0x100;
}
