/* A C source of a kit-1.0 core: the kit's headers are C++, this file includes none of them. */
#include <math.h>

float gain_of_decibels(float decibels)
{
    return powf(10.0f, decibels / 20.0f);
}
