// Writes prose test files for the side-by-side launch benchmark: Greek and Latin words in
// Windows-1253, CR LF line ends, lines of 60 to 90 characters, the same bytes on every run.
// usage: prose_gen OUTDIR MB...  -> OUTDIR/prose_<MB>M.txt of MB MiB each
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

static uint64_t s = 0x9E3779B97F4A7C15ull;
static uint32_t rnd() { s ^= s << 13; s ^= s >> 7; s ^= s << 17; return uint32_t(s >> 11); }

static std::string Prose(size_t target) {
    std::string p; p.reserve(target + 200);
    std::string line; int width = 60 + rnd() % 30; bool sentenceStart = true;
    while (p.size() < target) {
        std::string w; int len = 2 + rnd() % 9; bool greek = rnd() % 10 < 7;
        for (int i = 0; i < len; ++i) {
            unsigned char c = greek ? (unsigned char)(0xE1 + rnd() % 25) : (unsigned char)('a' + rnd() % 26);
            if (i == 0 && sentenceStart) c = greek ? (unsigned char)(0xC1 + rnd() % 17) : (unsigned char)(c - 32);
            w += char(c);
        }
        sentenceStart = false;
        uint32_t r = rnd() % 20;
        if (r == 0) { w += '.'; sentenceStart = true; } else if (r == 1) w += ',';
        if (!line.empty() && line.size() + 1 + w.size() > size_t(width)) {
            p += line; p += "\r\n"; line.clear(); width = 60 + rnd() % 30;
        }
        if (!line.empty()) line += ' ';
        line += w;
    }
    p += line; p += "\r\n";
    p.resize(target);
    return p;
}

int main(int argc, char **argv) {
    if (argc < 3) { fprintf(stderr, "usage: prose_gen OUTDIR MB...\n"); return 2; }
    for (int i = 2; i < argc; ++i) {
        const int mb = atoi(argv[i]);
        s = 0x9E3779B97F4A7C15ull;
        const std::string p = Prose(size_t(mb) << 20);
        const std::string path = std::string(argv[1]) + "/prose_" + std::to_string(mb) + "M.txt";
        FILE *f = fopen(path.c_str(), "wb");
        if (!f || fwrite(p.data(), 1, p.size(), f) != p.size() || fclose(f) != 0) { perror(path.c_str()); return 1; }
    }
    return 0;
}
