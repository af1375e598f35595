#pragma once
// The programs of the family that share the engine and its warehouse. The ordinals are
// stored in the warehouse and never change.

enum TProgramType { ptSXCL, ptSX, ptTalvik, ptFenwyCL, ptHalvo, ptDunmar, ptDunmarCL };
