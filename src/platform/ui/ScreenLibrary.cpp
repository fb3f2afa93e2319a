/*
 * Reads screen descriptions from JSON files and builds objects from them on demand. LoadFolder
 * stores each parsed document under its file's stem, and Spawn looks one up and runs it through a
 * new ObjectLoader with the shared registry and widget templates. The registry is held by
 * reference and must outlive the library.
 */
#include "platform/ui/ScreenLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Runtime.h"

namespace qb {

ScreenLibrary::ScreenLibrary(const ComponentRegistry& registry,
                             std::shared_ptr<const TemplateLibrary> widgets)
    : registry_(registry), widgets_(std::move(widgets)) {}

void ScreenLibrary::LoadFolder(const std::string& folder, bool check) {
    namespace fs = std::filesystem;
    // A missing folder is no error; it adds no screens.
    if (!fs::is_directory(folder)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order. Sorting keeps the order of Names() and the first
    // file to fail the same between runs.
    std::sort(files.begin(), files.end());
    Runtime& rt = *Runtime::Current();
    for (const fs::path& path : files) {
        Screen screen{path.stem().string(), path.string(), LoadJsonFile(path)};
        if (!check) {
            screens_.push_back(std::move(screen));
            continue;
        }
        // Built inside a build scope and destroyed before any creation hook runs.
        rt.BeginBuild();
        try {
            GameObject* go =
                ObjectLoader(registry_, widgets_.get()).Build(screen.doc, JsonContext(screen.file));
            rt.DestroyImmediate(go);
        } catch (...) {
            // The build scope must be closed on failure too, or it would still be open when the
            // exception reaches the caller.
            rt.EndBuild();
            throw;
        }
        rt.EndBuild();
        // A screen is stored after its trial build succeeds. If one throws, the screens before it
        // stay loaded and the later files are not read.
        screens_.push_back(std::move(screen));
    }
}

const ScreenLibrary::Screen* ScreenLibrary::Find(const std::string& name) const {
    // If two loaded folders share a file name, the screen loaded first wins.
    for (const Screen& s : screens_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool ScreenLibrary::Has(const std::string& name) const {
    return Find(name) != nullptr;
}

std::vector<std::string> ScreenLibrary::Names() const {
    std::vector<std::string> out;
    for (const Screen& s : screens_)
        out.push_back(s.name);
    return out;
}

GameObject* ScreenLibrary::Spawn(const std::string& name, Transform* parent) const {
    const Screen* screen = Find(name);
    if (!screen) throw JsonError::ForFile("assets/ui/" + name + ".json", "no such screen");
    return ObjectLoader(registry_, widgets_.get())
        .Build(screen->doc, JsonContext(screen->file), parent);
}

ScreenLibrary* ScreenLibrary::Of(Runtime& rt) {
    return rt.GetSystem<ScreenLibrary>();
}

}  // namespace qb
