// Renders every sound recipe to a WAV file so it can be listened to and measured:
//   build/render_sounds OUTDIR [RECIPE_FOLDER]
// Prints one line per clip (length, channels, peak level) and the total synthesis time.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/Wav.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTDIR [RECIPE_FOLDER]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path folder = argc == 3 ? argv[2] : qb::ClipLibrary::DefaultFolder();
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    qb::ClipLibrary library;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = library.LoadFolder(folder);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& error : library.Errors())
        std::fprintf(stderr, "%s\n", error.c_str());

    int failures = ok ? 0 : 1;
    for (const auto& clip : library.Clips()) {
        std::string error;
        if (!qb::WriteWav(out / (clip->Name() + ".wav"), *clip, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            failures = 1;
        }
        std::printf("%-42s %7.3f s  %d ch  peak %6.2f dBFS\n", clip->Name().c_str(),
                    clip->Seconds(), clip->Channels(), clip->PeakDb());
    }
    std::printf("%zu clips synthesised in %.1f ms\n", library.Clips().size(), ms);
    return failures;
}
