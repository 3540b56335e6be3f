#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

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

    // Receives (context, status, information) for each note of the transfer.
    using Observer = std::function<void(std::uint32_t context, std::uint32_t status,
                                        std::string_view information)>;
    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    // Passes one note of the transfer to the observer, when there is one.
    void OnStatusCallback(std::uint32_t status, std::string_view information);

private:
    void *m_handle = nullptr;
    std::uint32_t m_context;
    Observer m_observer;
};
