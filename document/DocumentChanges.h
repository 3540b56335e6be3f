#pragma once

#include "project/content/ProjectParts.h"

#include <functional>
#include <utility>
#include <vector>

namespace pm {

// What changed in the project document, as a mask: the windows that show the
// document subscribe and redraw what the mask names; nothing polls. The
// notification is the document's only way to its windows: it knows none of
// them. The parts of the project's content have a bit each beside these
// (ProjectParts.h: ArchiveFilesChanged ... LanguagesChanged, AllProjectParts).
enum DocumentChange : unsigned {
    ModifiedChanged = 1u << 0,      // the modified flag
    BuildingChanged = 1u << 1,      // a build started, was asked to stop or ended
    HistoryChanged = 1u << 2,       // the undo or redo count
    FiltersChanged = 1u << 5,       // the filters, the current filter or the filter switch
    PathChanged = 1u << 6,          // the project file's path
    // Every list may differ: a new or opened project, an undo or redo step.
    ContentsReplaced = 1u << 7,
    // Every list is about to be emptied (before ContentsReplaced): a window
    // lets go of the entries it shows before they go.
    ContentsClearing = 1u << 8,
    AllChanges = ~0u,
};

// The listeners of one document. A listener may subscribe or unsubscribe
// others, or itself, while it is told about a change.
class DocumentNotifier
{
public:
    using Listener = std::function<void(unsigned changes)>;

    DocumentNotifier() = default;
    DocumentNotifier(const DocumentNotifier &) = delete;
    DocumentNotifier &operator=(const DocumentNotifier &) = delete;

    // An id for unsubscribe; never 0.
    int subscribe(Listener listener)
    {
        m_listeners.emplace_back(++m_lastId, std::move(listener));
        return m_lastId;
    }
    void unsubscribe(int id)
    {
        std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
    }
    // Tells every listener; a mask of 0 tells nobody.
    void notify(unsigned changes)
    {
        if (changes == 0)
            return;
        std::vector<int> ids;
        ids.reserve(m_listeners.size());
        for (const auto &entry : m_listeners)
            ids.push_back(entry.first);
        for (int id : ids) {
            // A listener unsubscribed by an earlier one is not called.
            for (auto &entry : m_listeners) {
                if (entry.first == id) {
                    Listener listener = entry.second;
                    listener(changes);
                    break;
                }
            }
        }
    }
    std::size_t listenerCount() const { return m_listeners.size(); }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_lastId = 0;
};

// A subscription that ends with its owner (a window that is destroyed).
class DocumentSubscription
{
public:
    DocumentSubscription() = default;
    DocumentSubscription(DocumentNotifier &notifier, DocumentNotifier::Listener listener)
        : m_notifier(&notifier), m_id(notifier.subscribe(std::move(listener)))
    {
    }
    ~DocumentSubscription() { reset(); }
    DocumentSubscription(const DocumentSubscription &) = delete;
    DocumentSubscription &operator=(const DocumentSubscription &) = delete;
    DocumentSubscription(DocumentSubscription &&other) noexcept
        : m_notifier(std::exchange(other.m_notifier, nullptr)), m_id(std::exchange(other.m_id, 0))
    {
    }
    DocumentSubscription &operator=(DocumentSubscription &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_notifier = std::exchange(other.m_notifier, nullptr);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    void reset()
    {
        if (m_notifier != nullptr)
            m_notifier->unsubscribe(m_id);
        m_notifier = nullptr;
        m_id = 0;
    }

private:
    DocumentNotifier *m_notifier = nullptr;
    int m_id = 0;
};

} // namespace pm
