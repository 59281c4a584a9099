// Two integers (x, y): pixel sizes and integer ranges in the configuration.
#pragma once

struct Vector2Int {
    int x = 0, y = 0;
    bool operator==(const Vector2Int&) const = default;
};
