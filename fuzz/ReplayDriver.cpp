// Runs a fuzz target without libFuzzer, so the ordinary build and CI exercise it for a short time: every file of
// the corpus folders given on the command line, then a fixed number of mutations of them (byte flips, inserts,
// deletions, splices of two inputs), drawn from a seeded generator so a failure replays. A crash or a sanitizer
// report fails the run; the target itself decides what a good answer is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string Mutate(const std::vector<std::string>& i_Corpus, std::mt19937& io_Random) {
    std::string input = i_Corpus[io_Random() % i_Corpus.size()];
    const int edits = 1 + int(io_Random() % 8);
    static const char kTokens[][8] = {"{", "}", "[", "]", "\"", ":", ",", "null", "-1e309", "\"type\"", "\\u0000"};
    for (int e = 0; e < edits; ++e) {
        const size_t at = input.empty() ? 0 : io_Random() % input.size();
        switch (io_Random() % 5) {
        case 0:
            if (!input.empty()) input[at] = char(io_Random() % 256);
            break;
        case 1:
            input.insert(at, kTokens[io_Random() % (sizeof kTokens / sizeof kTokens[0])]);
            break;
        case 2:
            if (!input.empty()) input.erase(at, 1 + io_Random() % 16);
            break;
        case 3: {
            const std::string& other = i_Corpus[io_Random() % i_Corpus.size()];
            if (!other.empty()) input.insert(at, other.substr(io_Random() % other.size(), 1 + io_Random() % 64));
            break;
        }
        default:
            input.resize(at);
            break;
        }
    }
    return input;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 2000;
    uint32_t seed = 1;
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0) {
            runs = std::atoi(arg.c_str() + 6);
        } else if (arg.rfind("-seed=", 0) == 0) {
            seed = uint32_t(std::strtoul(arg.c_str() + 6, nullptr, 10));
        } else {
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                corpus.push_back(text.str());
            }
        }
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "usage: %s [-runs=N] [-seed=S] CORPUS_FOLDER...\n", argv[0]);
        return 2;
    }
    for (const std::string& input : corpus)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    std::mt19937 random(seed);
    for (int i = 0; i < runs; ++i) {
        const std::string input = Mutate(corpus, random);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    std::printf("%zu corpus inputs and %d mutations ran\n", corpus.size(), runs);
    return 0;
}
