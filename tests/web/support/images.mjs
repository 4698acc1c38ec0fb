// Comparing two PNGs in the browser (no image library in Node): the share of
// channel values that differ and the root mean square difference, over RGB.
export async function comparePngs(browser, a, b) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(
      async ([first, second]) => {
        const pixels = async (base64) => {
          const image = new Image();
          image.src = 'data:image/png;base64,' + base64;
          await image.decode();
          const canvas = document.createElement('canvas');
          canvas.width = image.width;
          canvas.height = image.height;
          const context = canvas.getContext('2d');
          context.drawImage(image, 0, 0);
          return context.getImageData(0, 0, image.width, image.height);
        };
        const [x, y] = [await pixels(first), await pixels(second)];
        if (x.width !== y.width || x.height !== y.height) return { sameSize: false, sizes: [[x.width, x.height], [y.width, y.height]] };
        let squares = 0;
        let differing = 0;
        let largest = 0;
        let values = 0;
        for (let i = 0; i < x.data.length; i += 4) {
          for (let c = 0; c < 3; c++) {
            const d = Math.abs(x.data[i + c] - y.data[i + c]);
            squares += d * d;
            if (d > 8) differing++;
            if (d > largest) largest = d;
            values++;
          }
        }
        return { sameSize: true, rmse: Math.sqrt(squares / values) / 255, differing: differing / values, largest };
      },
      [a.toString('base64'), b.toString('base64')],
    );
  } finally {
    await page.close();
  }
}
