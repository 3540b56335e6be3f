#include "foundation/images/CBWVictorImage.h"

#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"

#include <string>
#include <sys/stat.h>

int CBWVictorImage::LoadFile(std::string_view hostPath)
{
    Free();
    struct stat info
    {};
    const std::string native = pm::toNativePath(hostPath);
    if (native.empty() || ::stat(native.c_str(), &info) != 0)
        return 1;

    const std::size_t slash = hostPath.find_last_of("/\\");
    const std::string_view name =
        slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    const std::string extension =
        dot == std::string_view::npos ? "" : pm::toUpperCase(name.substr(dot + 1));
    int type = TypeNone;
    if (extension == "BMP")
        type = TypeBmp;
    else if (extension == "JPG" || extension == "JPEG")
        type = TypeJpeg;
    else
        return 2;

    std::string bytes;
    if (!pm::readWholeFile(native, bytes).ok())
        return pm::ImageCannotRead;
    const pm::ByteView file(bytes.data(), bytes.size());
    const int code = type == TypeBmp ? pm::decodeBitmapImage(file, m_image)
                                     : pm::decodeJpegImage(file, m_image);
    if (code != 0) {
        Free();
        return code;
    }
    m_loaded = true;
    m_type = type;
    return 0;
}

void CBWVictorImage::Free()
{
    m_image = pm::DecodedImage();
    m_loaded = false;
    m_type = TypeNone;
}
