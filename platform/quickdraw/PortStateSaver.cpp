#include "quickdraw/PortStateSaver.h"

namespace qd {

PortStateSaver::PortStateSaver(CGrafPtr port) {
  GetGWorld(&mSavedPort, &mSavedDevice);
  mPort = port ? port : mSavedPort;
  if (!mPort) return;
  SetGWorld(mPort, nullptr);  // an off-screen world's own device comes with it
  GetPenState(&mPen);
  mFore = mPort->rgbFgColor;
  mBack = mPort->rgbBkColor;
  mForeIndex = mPort->fgColor;
  mBackIndex = mPort->bkColor;
  mBackPattern = mPort->bkPat;
  mFillPattern = mPort->fillPat;
  mFont = mPort->txFont;
  mFace = mPort->txFace;
  mMode = mPort->txMode;
  mSize = mPort->txSize;
  mClip = NewRgn();
  if (mClip) GetClip(mClip);
}

PortStateSaver::~PortStateSaver() {
  if (mPort) {
    // The port must be current for the pen and the clip to go back to it.
    SetPort(mPort);
    SetPenState(&mPen);
    mPort->rgbFgColor = mFore;
    mPort->rgbBkColor = mBack;
    mPort->fgColor = mForeIndex;
    mPort->bkColor = mBackIndex;
    mPort->bkPat = mBackPattern;
    mPort->fillPat = mFillPattern;
    mPort->txFont = mFont;
    mPort->txFace = mFace;
    mPort->txMode = mMode;
    mPort->txSize = mSize;
    if (mClip) {
      SetClip(mClip);
      DisposeRgn(mClip);
    }
  }
  SetGWorld(mSavedPort, mSavedDevice);
}

void PortStateSaver::ClipTo(const Rect& r) {
  if (!mClip) return;
  RgnHandle limited = NewRgn();
  if (!limited) return;
  RectRgn(limited, &r);
  SectRgn(limited, mClip, limited);
  SetClip(limited);
  DisposeRgn(limited);
}

}  // namespace qd
