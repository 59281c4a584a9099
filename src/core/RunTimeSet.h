// A shared list that scene objects register themselves in; being an asset, it outlives level reloads.
#pragma once
#include <algorithm>
#include <vector>

template <class T> class RunTimeSet {
public:
    /// Empties the list.
    void Initialization() { _items.clear(); }
    /// The item at a zero-based index.
    const T& GetItemsIndex(int i_Index) const { return _items[size_t(i_Index)]; }
    const std::vector<T>& Items() const { return _items; }
    int GetItemslength() const { return int(_items.size()); }
    /// Appends the item unless the list holds it already.
    void AddToList(const T& i_Item) {
        if (std::find(_items.begin(), _items.end(), i_Item) == _items.end()) _items.push_back(i_Item);
    }
    /// Removes the item if the list holds it.
    void RemoveFromList(const T& i_Item) {
        if (auto it = std::find(_items.begin(), _items.end(), i_Item); it != _items.end()) _items.erase(it);
    }

protected:
    std::vector<T> _items;
};
