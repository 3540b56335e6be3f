/*
 * Places a picture in a thumbnail window, and uses a screen's archive form to identify or copy it.
 * Both screen functions write to a file in memory and give an empty result when writing fails.
 */
#include "desktop/screens/editor/core/thumbnails/ThumbnailGeometry.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/ScreenFactory.h"

#include <algorithm>

namespace pm {

ThumbnailPlacement placeThumbnail(int clientWidth, int clientHeight, int fullWidth,
                                  int fullHeight)
{
    ThumbnailPlacement placement;
    const int areaWidth = clientWidth - 2 * kThumbnailMargin;
    const int areaHeight = clientHeight - 2 * kThumbnailMargin;
    if (fullWidth <= 0 || fullHeight <= 0)
        return placement;
    int percent = 0;
    if (fullWidth > areaWidth || fullHeight > areaHeight) {
        // A 110x110 window leaves 100x100. A 400x200 picture gives 25 across and 50 down, so 25
        // percent: width 25 * 401 / 100 = 100, height 25 * 201 / 100 = 50, at x 5 and y 30.
        const int across = static_cast<int>(static_cast<float>(areaWidth)
                                            / static_cast<float>(fullWidth) * 100.0f);
        const int down = static_cast<int>(static_cast<float>(areaHeight)
                                          / static_cast<float>(fullHeight) * 100.0f);
        percent = std::max(0, std::min(across, down));
    }
    // A percentage of 0 also results from a scale below one percent; the size tests tell that from
    // a picture that fits.
    if (percent == 0 && fullWidth <= areaWidth && fullHeight <= areaHeight) {
        placement.width = fullWidth;
        placement.height = fullHeight;
    } else {
        placement.width = percent * (fullWidth + 1) / 100;
        placement.height = percent * (fullHeight + 1) / 100;
    }
    placement.x = (areaWidth - placement.width) / 2 + kThumbnailMargin;
    placement.y = (areaHeight - placement.height) / 2 + kThumbnailMargin;
    return placement;
}

std::string screenIdentity(CPMRScreenBase &screen)
{
    MemoryFile image(8192);
    {
        Archive store(image, Archive::Store);
        store.writeObject(&screen);
        if (!store.ok())
            return {};
    }
    return std::string(image.bytes());
}

} // namespace pm

namespace pm {

std::unique_ptr<CPMRScreenBase> copyScreen(CPMRScreenBase &screen)
{
    MemoryFile image(8192);
    {
        Archive store(image, Archive::Store);
        screen.Serialize(store);
        if (!store.ok())
            return nullptr;
    }
    // Serialize is called directly on both sides, so the object to read into is first made from
    // m_Type.
    std::unique_ptr<CPMRScreenBase> copy =
        CreateScreenOfType(screen.m_Type, screen.IsWhileInstallingMode());
    if (!copy)
        return nullptr;
    // Writing left the position at the end; reading has to begin at the start.
    image.seekToBegin();
    Archive load(image, Archive::Load);
    copy->Serialize(load);
    if (!load.ok())
        return nullptr;
    return copy;
}

} // namespace pm
