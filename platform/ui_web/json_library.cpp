// The JSON library's compiled part, built once into this library.
#include <boost/json/src.hpp>
