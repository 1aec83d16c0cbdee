/*
 * Synthesises the four clips, encodes each as WAV at the default sample rate and hands the bytes
 * to the writer.
 */
#include "SoundBank.h"

#include "SoundSynth.h"
#include "WavWriter.h"

namespace assetgen {

void WriteSounds(AssetWriter& out) {
    out.WriteBytes("sounds/pick.wav", EncodeWav(SynthPick()));
    out.WriteBytes("sounds/drop.wav", EncodeWav(SynthDrop()));
    out.WriteBytes("sounds/reverse.wav", EncodeWav(SynthReverse()));
    out.WriteBytes("sounds/click.wav", EncodeWav(SynthClick()));
}

}  // namespace assetgen
