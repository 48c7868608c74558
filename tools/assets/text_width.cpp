// Prints the width and height in pixels of one line of text in a font at a pixel size, so the
// movie scripts can choose a size at which a title fits its frame.
//
//   kavo_text_width FONT.ttf PIXEL_SIZE "text"  ->  "WIDTH HEIGHT"
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FONT.ttf PIXEL_SIZE TEXT\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size <= 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "text_width: cannot start the font library or bad size %s\n", argv[2]);
        return 2;
    }
    TTF_Font* font = TTF_OpenFont(argv[1], size);
    if (!font) {
        std::fprintf(stderr, "text_width: cannot open %s: %s\n", argv[1], TTF_GetError());
        return 2;
    }
    int w = 0, h = 0;
    const int result = TTF_SizeUTF8(font, argv[3], &w, &h);
    TTF_CloseFont(font);
    TTF_Quit();
    if (result != 0) return 2;
    std::printf("%d %d\n", w, h);
    return 0;
}
