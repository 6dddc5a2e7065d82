#pragma once

// Artwork that a launch shows, kept in the program as pixels ready to paint: drawn at build
// time (tools/render_artwork.cpp), so showing it reads no file and decodes nothing, and its
// pixmap is the program's own read-only memory. Only the app itself links these pictures (they
// are large); everything else reads the compressed ones.
struct PrebuiltArtwork
{
    const char *name; // "<artwork name>@<scale>x"
    int width;
    int height;
    int format; // a QImage::Format without padding: width * 4 bytes a line
    const unsigned char *pixels;
    const unsigned char *end; // one past the last byte
};

// Called by the program's table of prebuilt artwork from its static initializer; the table
// outlives every lookup. Null or a count of 0: none.
void registerPrebuiltArtwork(const PrebuiltArtwork *table, int count);
// The table registered, and its size in *count (null and 0 when the program has none).
const PrebuiltArtwork *registeredPrebuiltArtwork(int *count);
