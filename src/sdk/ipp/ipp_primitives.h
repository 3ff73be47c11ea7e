#pragma once
// The four Intel IPP signal primitives the module uses, with IPP's names, signatures and
// contract: null pointers and non-positive lengths are refused and nothing is done.

typedef unsigned char Ipp8u;
typedef float Ipp32f;

typedef enum {
    ippStsSizeErr = -6,
    ippStsNullPtrErr = -8,
    ippStsNoErr = 0,
} IppStatus;

extern "C" {
IppStatus ippsCopy_8u(const Ipp8u* pSrc, Ipp8u* pDst, int len);
IppStatus ippsZero_8u(Ipp8u* pDst, int len);
IppStatus ippsCopy_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len);
IppStatus ippsZero_32f(Ipp32f* pDst, int len);
}
