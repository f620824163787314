#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// The live (enabled, on an active object) instances of one component type, kept by the components
// themselves from OnEnable and OnDisable so the renderer never searches the scene.
// Each component holds a LiveSet<T>::Entry; copies of a component start outside the set.
template <class T> class LiveSet {
public:
    class Entry {
    public:
        Entry() = default;
        Entry(const Entry&) {}
        Entry& operator=(const Entry&) { return *this; }

    private:
        friend class LiveSet;
        size_t index_ = kNone;
    };

    static const std::vector<T*>& Items() { return Storage(); }

    static void Insert(T* item, Entry& entry) {
        if (entry.index_ != kNone) return;
        entry.index_ = Storage().size();
        Storage().push_back(item);
    }

    static void Erase(Entry& entry) {
        auto& items = Storage();
        size_t i = entry.index_;
        if (i == kNone || i >= items.size()) return;
        items[i] = items.back();
        EntryOf(items[i]).index_ = i;
        items.pop_back();
        entry.index_ = kNone;
    }

private:
    static constexpr size_t kNone = size_t(-1);
    static std::vector<T*>& Storage() {
        static std::vector<T*> items;
        return items;
    }
    static Entry& EntryOf(T* item) { return item->liveEntry_; }
};

} // namespace engine
