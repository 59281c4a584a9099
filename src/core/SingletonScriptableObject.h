// Configuration assets of which one is used: loaded from their JSON file on first access and kept for the run.
#pragma once
#include <memory>

/// T provides `static std::unique_ptr<T> LoadAsset()`, which reads its file (throwing AssetError when it is bad).
template <class T> class SingletonScriptableObject {
public:
    /// The asset, read from its file on first use. A bad or missing file is an AssetError naming file and path.
    static T* Instance() {
        if (!s_Instance) s_Instance = T::LoadAsset();
        return s_Instance.get();
    }
    /// Replaces the asset for the rest of the run (tests and tools); null makes the next Instance() read the file.
    static void SetInstance(std::unique_ptr<T> i_Asset) { s_Instance = std::move(i_Asset); }

protected:
    static inline std::unique_ptr<T> s_Instance;
};
