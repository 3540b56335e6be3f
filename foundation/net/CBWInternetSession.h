#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CBWWinInetPOST;

// The connection state of one post attempt: a libcurl transfer handle with the
// agent text set, whose informational notes go to an observer.
class CBWInternetSession
{
public:
    CBWInternetSession(std::string_view agent, std::uint32_t context);
    ~CBWInternetSession();
    CBWInternetSession(const CBWInternetSession &) = delete;
    CBWInternetSession &operator=(const CBWInternetSession &) = delete;

    bool IsValid() const { return m_handle != nullptr; }
    // The libcurl easy handle (a CURL *), for the code that runs the transfer.
    void *Handle() const { return m_handle; }

    void SetObserver(CBWWinInetPOST *observer) { m_observer = observer; }
    // Passes one note of the transfer to the observer, when there is one.
    void OnStatusCallback(std::uint32_t status, std::string_view information);

private:
    void *m_handle = nullptr;
    std::uint32_t m_context;
    CBWWinInetPOST *m_observer = nullptr;
};
