/*
 * The FreeType modules the web build's library registers (in place of FreeType's own list,
 * include/freetype/config/ftmodule.h, by scripts/web.sh): the game's fonts are TrueType, drawn
 * anti-aliased, so the drivers of the other font formats (CFF, Type 1, CID, PFR, Type 42,
 * Windows FNT, PCF, BDF), the PostScript helpers they share and the monochrome, SDF and SVG
 * renderers stay out of the download. A font of another format fails to open, with a message.
 */

FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )

/* EOF */
