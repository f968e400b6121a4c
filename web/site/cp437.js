// Files as the programs write them (code page 437: the boxes of the list
// files) turned into text for the page, as `iconv -f CP437` does: the
// lower half is ASCII, line ends and all; the upper half from this table.
const UPPER_HALF =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ';

export function decodeCp437(bytes) {
  let text = '';
  for (const b of bytes) text += b < 128 ? String.fromCharCode(b) : UPPER_HALF[b - 128];
  return text;
}
