// The objects of one pool list.
#pragma once
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

// Wraps a vector of object references that callers read and change directly; a default-constructed
// list starts empty.
class PooledObjectList {
public:
    PooledObjectList() = default;
    explicit PooledObjectList(std::vector<engine::Ref<engine::GameObject>> i_List) : List(std::move(i_List)) {}

    std::vector<engine::Ref<engine::GameObject>> List;
};
