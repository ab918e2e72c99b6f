/*
 * Encodes a mono signal into a complete Ogg Vorbis file held in memory. Three header packets go
 * out first, then the samples pass in chunks through analysis blocks and packets into Ogg pages,
 * whose bytes are joined in order. An empty write ends the signal, and the page flagged as last
 * ends the loop.
 */
#include "sound_files.h"

#include <vorbis/vorbisenc.h>

#include <cstring>

namespace sound_files {
namespace {

// Copies the page at once, since its pointers lead into the stream's own buffers, which later
// calls reuse.
void append(Bytes& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

Bytes vorbis(int rate, int frames, float (*sample)(int))
{
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.6f) != 0)
        return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    // Flushing forces the headers out even on a part-filled page, so that audio starts on a fresh
    // page as Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(out, page);
    int done = 0;
    bool ended = false;
    while (!ended) {
        // For 4000 frames the counts are 1024 three times, then 928, then 0.
        const int count = std::min(1024, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i)
                buffer[0][i] = sample(done + i);
            done += count;
        }
        // A count of 0 tells the encoder that the signal is over.
        vorbis_analysis_wrote(&dsp, count > 0 ? count : 0);
        // One write may complete no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }
    // info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace sound_files
