// A small animated GIF written byte by byte, for the animation tests.
#pragma once

#include <QByteArray>

namespace ovtest {

inline void put16(QByteArray& out, int v) {
  out.append(char(v & 0xff));
  out.append(char((v >> 8) & 0xff));
}

// A GIF89a of `frames` single-colour frames of `width` x `height`, shown 10 ms each; it loops
// forever only when `loopForever`. The LZW data use 8-bit codes with a clear code before
// every 100 pixels, so no code ever grows and no compression is needed.
inline QByteArray makeGif(int width, int height, int frames, bool loopForever) {
  QByteArray gif("GIF89a");
  put16(gif, width);
  put16(gif, height);
  gif.append(char(0xF6));  // a global table of 128 colours
  gif.append(char(0));
  gif.append(char(0));
  for (int i = 0; i < 128; ++i) {
    gif.append(char(i * 60 % 256));
    gif.append(char(i * 110 % 256));
    gif.append(char(i * 170 % 256));
  }
  if (loopForever) {
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    put16(gif, 0);
    gif.append(char(0));
  }
  for (int frame = 0; frame < frames; ++frame) {
    gif.append("\x21\xF9\x04\x04", 4);  // graphic control: keep the frame, 1/100 s
    put16(gif, 1);
    gif.append(char(0));
    gif.append(char(0));
    gif.append(char(0x2C));
    put16(gif, 0);
    put16(gif, 0);
    put16(gif, width);
    put16(gif, height);
    gif.append(char(0));
    gif.append(char(7));  // LZW minimum code size: codes of 8 bits
    QByteArray codes;
    for (int pixel = 0; pixel < width * height; ++pixel) {
      if (pixel % 100 == 0) codes.append(char(128));  // clear
      codes.append(char(frame + 1));
    }
    codes.append(char(129));  // end of information
    for (qsizetype at = 0; at < codes.size(); at += 255) {
      const QByteArray block = codes.mid(at, 255);
      gif.append(char(block.size()));
      gif.append(block);
    }
    gif.append(char(0));
  }
  gif.append(char(0x3B));
  return gif;
}

}  // namespace ovtest
